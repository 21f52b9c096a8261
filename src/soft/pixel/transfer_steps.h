// The steps in the middle of a chain: expansion of each colour format to RGBA, and the pixel transfer.
#pragma once

#include "soft/pixel/span.h"

namespace qm {

// From the components of a colour format to RGBA, in colour-buffer units when the span asks for them. None for other
// formats.
SpanStep SpanPickExpand(GLenum format);

// The same through scale, bias and the colour maps. The result is always in colour-buffer units.
SpanStep SpanPickTransferColor(GLenum format);

void SpanTransferDepth(GLContext& ctx, const PixelSpan& span, const void* in, void* out);
void SpanTransferStencil(GLContext& ctx, const PixelSpan& span, const void* in, void* out);

// Colour indices stay indices for a GL_COLOR_INDEX destination, and become RGBA for any other.
void SpanTransferIndex(GLContext& ctx, const PixelSpan& span, const void* in, void* out);

}  // namespace qm
