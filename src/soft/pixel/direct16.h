// Writes that go straight into a 16-bit colour buffer, with no span chain and no fragments.
#pragma once

#include "soft/buffer/buffer_state.h"
#include "soft/pixel/span.h"

namespace qm {

// Whether drawing goes to exactly one buffer of 16-bit pixels, and only the alpha test and dithering, which the callers
// look at themselves, could make a stored colour differ from the fragment's.
bool PixCanWriteDirect16(const GLContext& ctx);

// The pixels that a direct write may touch, while the software access stays open.
Rect PixDirectBox(const GLContext& ctx);

// Draws a span that is clipped to PixDirectBox.
using DirectImageWriter = void (*)(const GLContext& ctx, const PixelSpan& span);

// None when the image or the state needs the span chain.
DirectImageWriter PixPickDirect16(const GLContext& ctx, GLenum format, GLenum type);

}  // namespace qm
