// The readers, which start a chain with one row of the read buffer, the depth buffer or the stencil values.
#pragma once

#include "soft/pixel/span.h"

namespace qm {

// Floats of GL_RGBA in colour-buffer units, GL_DEPTH_COMPONENT in [0, 1] or GL_STENCIL_INDEX. With `skip`, one pixel
// for each column of a shrinking zoom.
SpanReader SpanPickReader(GLenum format, bool skip);

// A reader that delivers the format and type of the span's destination itself, when there is one. It knows nothing of
// the pixel transfer, and the choice holds only while the software access stays open.
SpanReader SpanPickDirectReader(const GLContext& ctx, const PixelSpan& span);

}  // namespace qm
