// The writers, which end a chain by turning one row into fragments or stencil values.
#pragma once

#include "soft/pixel/span.h"

namespace qm {

// For the floats that a chain makes of an image of this format. With `zoom`, a pixel can cover several columns.
SpanWriter SpanPickFloatWriter(GLenum format, bool zoom);

// A writer that takes the elements of the span's source as they are, when there is one. It gives the span the lookup
// tables that the writer needs. `transfer` says that the pixel transfer changes this kind of image.
SpanWriter SpanPickDirectWriter(GLContext& ctx, PixelSpan& span, bool transfer);

}  // namespace qm
