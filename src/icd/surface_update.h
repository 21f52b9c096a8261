// Telling the chip and the kernel driver where the buffers are, and moving window coordinates to match.
//
// The chip addresses a surface by tiles. For the front buffer it is given the tile that holds the window's corner, and
// every coordinate is moved by the corner's place in that tile. The depth buffer follows the same coordinates.
#pragma once

#include "core/context.h"
#include "wire/aperture.h"

namespace qm {

// Under the hardware lock: works the origins and the two address registers out from the mapped buffer records, sends
// the registers and applies the origin.
void HwUpdateSurface(GLContext& ctx);

// Moves the viewport to the chip's coordinates, in which pixel centres are whole numbers.
inline void HwApplyOrigin(GLContext& ctx) {
  AccessState& access = ctx.access;
  Vec4& offset = ctx.viewportXform.offset;
  access.savedOffsetX = offset.x;
  access.savedOffsetY = offset.y;
  offset.x -= access.originCorrectionX;
  offset.y -= access.originCorrectionY;
}

inline void HwRestoreOrigin(GLContext& ctx) {
  ctx.viewportXform.offset.x = ctx.access.savedOffsetX;
  ctx.viewportXform.offset.y = ctx.access.savedOffsetY;
}

// The word that describes the aperture window in which a locked surface lies.
TileWord HwTileWordOfAddress(const GLContext& ctx, const uint8_t* address);

// The word that aims a window at a mapped buffer in video memory.
TileWord HwTileWordOfBuffer(const GLContext& ctx, const SwBuffer& record);

// Whether the buffer lies in video memory.
bool HwIsCardBuffer(const BufferObject& buffer);

}  // namespace qm
