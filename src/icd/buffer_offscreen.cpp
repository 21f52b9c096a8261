// Buffers that are off-screen DirectDraw surfaces: the back buffer, above all.

#include "base/multiples.h"
#include "icd/buffer_kinds.h"
#include "icd/command_buffer.h"
#include "icd/device.h"
#include "icd/drawable.h"
#include "icd/process.h"
#include "icd/revalidate.h"
#include "wire/aperture.h"

namespace qm {
namespace {

struct Size {
  int32_t width;
  int32_t height;
};

// A window's surface is a tile wider and higher than it needs to be, so that it survives small resizes.
Size SurfaceSize(const BufferObject& buffer, const Drawable& drawable) {
  // Tiles have a fixed row length in bytes, so at 16 bits they are twice as many pixels wide as at
  // 32.
  const int32_t tileWidth = kTileRowBytes / buffer.bytesPerPixel;
  constexpr int32_t kTileHeight = kTileRows;
  Size size{drawable.width, drawable.height};
  if (!drawable.flags.Has(Capability::kFullScreen)) {
    // The spare tile is added where the surface has room for it. With tiles of 32 pixels, widths
    // from 97 to 128 all come out as 160, so a resize within that range keeps the surface.
    if (size.width <= drawable.surfaceWidth - tileWidth) size.width += tileWidth;
    if (size.height <= drawable.surfaceHeight - kTileHeight) size.height += kTileHeight;
    size.width = Min(size.width, drawable.surfaceWidth);
    size.height = Min(RoundUp(size.height, kTileHeight), drawable.surfaceHeight);
  }
  // Width is rounded after it has been limited, so it is a whole number of tiles even if the
  // surface width is not. An empty size becomes 1, since DirectDraw needs a surface with some
  // extent.
  return {Max(RoundUp(size.width, tileWidth), 1), Max(size.height, 1)};
}

void BufSurfaceFill(BufferObject& buffer, DrawableCore& core, uint32_t value, int32_t x, int32_t y, int32_t width,
                    int32_t height) {
  if (!buffer.memory) return;
  Drawable& drawable = *core.self;
  const bool whole = width == drawable.width && height == drawable.height;
  // A fill of the drawable's full size is widened to the buffer's, so the spare tiles are filled
  // too. The clip below keeps the rectangle inside the surface.
  const Rect area = Rect::FromSize(x, y, whole ? buffer.width : width, whole ? buffer.height : height);
  BufBlitFill(buffer, drawable, value, area.Intersection({0, 0, buffer.width, buffer.height}));
}

// Harmless without a surface. The surface is released before BufForgetMemory clears the only
// pointer to it.
void BufOffscreenRelease(BufferObject& buffer, DrawableCore& core, uint32_t) {
  if (!buffer.memory) return;
  BufSurfaceOf(buffer)->Release();
  BufForgetMemory(buffer, core);
}

UpdateResult BufOffscreenUpdate(BufferObject& buffer, DrawableCore& core, BufferBit bit) {
  const Drawable& drawable = *core.self;
  if (drawable.width == 0 && drawable.height == 0) return UpdateResult::kReady;

  const Size size = SurfaceSize(buffer, drawable);
  // Compared with the padded size, not the drawable's, which is what lets small resizes pass.
  if (buffer.memory && buffer.width == size.width && buffer.height == size.height) return UpdateResult::kReady;

  // The old surface goes first, so that its memory is available to the new one. The old pixels are
  // lost.
  BufOffscreenRelease(buffer, core, 0);
  // The device's mask decides by buffer bit between video and system memory. A refusal of either
  // leads to the fallback.
  if (BufCreateSurface(buffer, size.width, size.height, kDevice.videoMemoryBuffers.Has(bit)) != DD_OK)
    return BufFallBack(buffer, core, bit);
  // DirectDraw leaves the contents of a new surface undefined, hence the fill with zero.
  BufSurfaceFill(buffer, core, 0, 0, 0, core.coreWidth, core.coreHeight);
  return UpdateResult::kReady;
}

// The outermost lock takes the whole surface, and nested ones reuse its address. The count rises
// just on success, so a failed lock needs no unlock.
LockResult BufOffscreenLock(BufferObject& buffer, DrawableCore& core) {
  if (!buffer.memory || !HardwareBoundFlag()) return LockResult::kFailed;
  const LockResult result =
      buffer.lockCount > 0 ? LockResult::kLocked : BufLockSurface(buffer, *core.self, *BufSurfaceOf(buffer), nullptr);
  if (result == LockResult::kLocked) ++buffer.lockCount;
  return result;
}

bool BufSurfaceUnlock(BufferObject& buffer) {
  // The order matters: a surplus unlock succeeds without counting below zero, a nested one just
  // counts down, and the last one unlocks the surface.
  return buffer.lockCount == 0 || --buffer.lockCount > 0 || BufUnlockSurface(buffer, *BufSurfaceOf(buffer));
}

constexpr BufferOps kOffscreenOps{
    .update = BufOffscreenUpdate,
    .lock = BufOffscreenLock,
    .unlock = BufSurfaceUnlock,
    .fill = BufSurfaceFill,
    .release = BufOffscreenRelease,
    .restore = SurfRestore,
};

// Before Windows 2000 the kernel driver hands out raw video memory as an overlay with a private format code.
void AskForVideoMemory(DDSURFACEDESC& description, int32_t bytesPerPixel) {
  if (process.os.IsNt() && process.os.AtLeast(5, 0)) {
    // Replaces the system-memory request that BufCreateSurface made by default, as the overlay
    // branch below also does.
    description.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE | DDSCAPS_VIDEOMEMORY;
    return;
  }
  description.dwFlags |= DDSD_PIXELFORMAT;
  description.ddsCaps.dwCaps = DDSCAPS_OVERLAY | DDSCAPS_VIDEOMEMORY;
  description.ddpfPixelFormat.dwSize = sizeof(DDPIXELFORMAT);
  description.ddpfPixelFormat.dwFlags = DDPF_FOURCC;
  // The code is the negated number of 16-bit units in a pixel: 4 bytes give -2, stored as
  // 0xFFFFFFFE.
  description.ddpfPixelFormat.dwFourCC = static_cast<DWORD>(-(bytesPerPixel / 2));
}

}  // namespace

// Changes the buffer just on success, and then overwrites `memory` without releasing it, so an old
// surface must be gone by now. Address and pitch come later, from the lock.
HRESULT BufCreateSurface(BufferObject& buffer, int32_t width, int32_t height, bool inVideoMemory) {
  DDSURFACEDESC description = EmptySurfaceDesc();
  description.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
  // Clamped here as well as in SurfaceSize, because callers may pass sizes of their own.
  description.dwWidth = Max(width, 1);
  description.dwHeight = Max(height, 1);
  description.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
  if (inVideoMemory) AskForVideoMemory(description, buffer.bytesPerPixel);

  IDirectDrawSurface* surface = nullptr;
  const HRESULT result = DdObject()->CreateSurface(&description, &surface, nullptr);
  if (result != DD_OK) return result;
  buffer.memory = surface;
  buffer.width = Max(width, 1);
  buffer.height = Max(height, 1);
  return DD_OK;
}

// Drops any surface pointer the buffer still has, so a used buffer must be released first.
void BufInitOffscreen(BufferObject& buffer, int32_t bits) {
  BufReset(buffer, BufferKind::kOffscreen, kOffscreenOps, bits);
}

}  // namespace qm
