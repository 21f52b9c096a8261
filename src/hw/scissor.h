// The chip's scissor rectangle.
#pragma once

#include "base/rect.h"

namespace qm {

struct GLContext;

// The part of the clip box that lies inside the viewport, in drawable coordinates.
Rect HwScissorRect(const GLContext& ctx);

// Moves a rectangle of the drawable to the draw buffer's origin and stores it in the shadow, for the caller to send.
void HwStoreScissor(GLContext& ctx, const Rect& rect);

}  // namespace qm
