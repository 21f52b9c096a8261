// The steps at the source end of a chain: from an image row in memory to one float for each component.
#pragma once

#include "soft/pixel/span.h"

namespace qm {

// Keeps one source pixel for each column of a shrinking zoom. It also aligns and swaps the elements.
void SpanSkipGroup(GLContext& ctx, const PixelSpan& span, const void* in, void* out);

// Aligns and swaps the elements of a row that cannot be read where it is.
void SpanAlign(GLContext& ctx, const PixelSpan& span, const void* in, void* out);

// Colour and depth components scaled so that the type's largest value is 1. None for GL_FLOAT.
SpanStep SpanPickToFloat(GLenum type);

// Indices, which keep their values. None for GL_FLOAT and GL_BITMAP.
SpanStep SpanPickToFloatRaw(GLenum type);

void SpanClamp01(GLContext& ctx, const PixelSpan& span, const void* in, void* out);

// The indices 0 and 1 of a GL_BITMAP row: all of them, or one for each column of a shrinking zoom.
void SpanUnpackBitmap(GLContext& ctx, const PixelSpan& span, const void* in, void* out);
void SpanUnpackBitmapSkip(GLContext& ctx, const PixelSpan& span, const void* in, void* out);

}  // namespace qm
