// The steps at the destination end of a chain: from RGBA, index or depth floats to an image row in memory.
#pragma once

#include "soft/pixel/span.h"

namespace qm {

// The components of a colour format in [0, 1], out of an RGBA row; none for other formats. Luminance is the sum of red,
// green and blue with `sumLuminance`, otherwise red alone.
SpanStep SpanPickExtract(GLenum format, bool sumLuminance);

// Takes an RGBA row from colour-buffer units to [0, 1].
void SpanScaleRgbaByFactors(GLContext& ctx, const PixelSpan& span, const void* in, void* out);

void SpanClamp01Dst(GLContext& ctx, const PixelSpan& span, const void* in, void* out);
void SpanClampNonNeg(GLContext& ctx, const PixelSpan& span, const void* in, void* out);

// Colour and depth components in [0, 1] to a type. None for GL_FLOAT.
SpanStep SpanPickFromFloat(GLenum type);

// Indices to a type, GL_BITMAP included. None for GL_FLOAT.
SpanStep SpanPickFromFloatRaw(GLenum type);

// Swaps the elements and takes them to any address, for a row that cannot be written where it is.
void SpanAlignDst(GLContext& ctx, const PixelSpan& span, const void* in, void* out);

// Copies the source row as it is. These two rows may overlap.
void SpanCopyRaw(GLContext& ctx, const PixelSpan& span, const void* in, void* out);

// The one step that takes unsigned bytes straight to the destination of a span, when there is such a step.
SpanStep SpanPickTexelShortcut(const PixelSpan& span);

}  // namespace qm
