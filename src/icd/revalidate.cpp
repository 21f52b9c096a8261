/*
 * Gets a drawable's surfaces back after a loss or a mode change. SurfRevalidateDrawable is the way
 * in: it notes the present mode, calls each buffer's restore operation, then has SurfRevalidate
 * rebind the context. SurfRestore tries DirectDraw's Restore first and makes the surface anew if
 * the mode differs. The `revalidate` flag ties the steps together: while set, it rules out a plain
 * Restore and asks for the rebinding that clears it.
 */
#include "icd/revalidate.h"

#include "base/scoped_value.h"
#include "core/context.h"
#include "icd/buffer_kinds.h"
#include "icd/command_buffer.h"
#include "icd/device.h"
#include "icd/drawable.h"
#include "icd/icd_context.h"
#include "icd/locks.h"
#include "icd/name_lists.h"

namespace qm {
namespace {

// With 50 ms after each attempt, the tries take at least 5 seconds before the last error is
// returned.
constexpr int kMaxPrimaryAttempts = 100;
constexpr DWORD kPrimaryAttemptMilliseconds = 50;

void WaitWhileSpecialWindowIsInFront(const Drawable& drawable) {
  // The foreground window is read afresh each round. The wait ends when the drawable's own window,
  // an ordinary one or none at all is in front.
  for (HWND front; (front = GetForegroundWindow()) != drawable.hwnd && IcdIsSpecialWindow(front);) Sleep(0);
}

void AdoptDisplayMode(IcdContext& record) {
  const auto mode = SurfGetScreenSize();
  if (!mode) return;
  Drawable& drawable = *record.drawable;
  BufTakeDisplayMode(drawable, *mode, BufTilePixels(mode->bits));
  IcdSetDrawableFlags(record, Capability::kBadDepth, !mode->IsDrawable());
  // Reaches beyond this buffer: once the front buffer has been made anew, a later buffer that uses
  // SurfRestore in the same pass skips Restore and is made anew too.
  drawable.revalidate = true;
}

HRESULT LockWhenNotBusy(IDirectDrawSurface& surface, DDSURFACEDESC& locked) {
  HRESULT result;
  // There is no limit on the retries; any result but DDERR_SURFACEBUSY ends them, success or not.
  do result = surface.Lock(nullptr, &locked, DDLOCK_WAIT, nullptr);
  while (result == DDERR_SURFACEBUSY);
  return result;
}

HRESULT RecreatePrimary(BufferObject& front, const Drawable& drawable) {
  BufSetPixelSize(front, drawable.displayDepth);
  // The pitch is in bytes: a width of 1024 at 2 bytes per pixel gives 2048.
  front.basePitch = drawable.surfaceWidth * front.bytesPerPixel;

  // Other threads must not find the process without a primary surface.
  PrimarySectionLock lock;
  SurfDropPrimary();
  HRESULT result = DDERR_NOEXCLUSIVEMODE;
  for (int attempt = 0; attempt < kMaxPrimaryAttempts; ++attempt) {
    result = SurfCreatePrimary();
    Sleep(kPrimaryAttemptMilliseconds);
    // Only these two errors, which can pass once the mode change has settled, are worth another
    // attempt. The pause comes before this test, so success waits 50 ms too.
    if (result != DDERR_NOEXCLUSIVEMODE && result != DDERR_UNSUPPORTEDMODE) break;
  }
  if (result != DD_OK) return result;

  DDSURFACEDESC locked = EmptySurfaceDesc();
  // The lock serves to learn the surface's address, which is kept in `front` after the unlock.
  if (result = LockWhenNotBusy(*SurfPrimary(), locked); result != DD_OK) return result;
  front.address = static_cast<uint8_t*>(locked.lpSurface);
  return SurfPrimary()->Unlock(locked.lpSurface);
}

HRESULT RecreateOffscreen(BufferObject& buffer, Drawable& drawable, GLContext& ctx) {
  // The old surface goes first, while the buffer still describes it; the new depth and pitch are
  // then in place for BufCreateSurface.
  buffer.ops.release(buffer, drawable.core, 0);
  BufSetPixelSize(buffer, drawable.displayDepth);
  buffer.basePitch = buffer.width * buffer.bytesPerPixel;
  if (const HRESULT result = BufCreateSurface(buffer, buffer.width, buffer.height, true); result != DD_OK)
    return result;

  IDirectDrawSurface& surface = *BufSurfaceOf(buffer);
  DDSURFACEDESC locked = EmptySurfaceDesc();
  if (const HRESULT result = LockWhenNotBusy(surface, locked); result != DD_OK) return result;
  // Called between Lock and Unlock, so the surface is held in place while its details are read.
  ctx.ops.getSurfaceInfo(ctx, BufferBit::kBack, buffer);
  return surface.Unlock(locked.lpSurface);
}

HRESULT SurfRecreate(BufferObject& buffer, Drawable& drawable) {
  IcdContext* record = IcdFindOwnContext(drawable.hwnd);
  if (!record) return E_FAIL;
  // A context that has never been bound does not wait for the special window to leave.
  if (record->boundOnce) WaitWhileSpecialWindowIsInFront(drawable);
  AdoptDisplayMode(*record);
  return buffer.kind == BufferKind::kPrimary ? RecreatePrimary(buffer, drawable)
                                             : RecreateOffscreen(buffer, drawable, *record->glContext);
}

// A missing surface is answered like one from another mode: it has to be made again.
HRESULT RestoreInPlace(BufferObject& buffer) {
  PrimarySectionLock lock;
  IDirectDrawSurface* surface = BufSurfaceOf(buffer);
  return surface ? surface->Restore() : DDERR_WRONGMODE;
}

}  // namespace

// For example, a lost surface in an unchanged mode returns DD_OK from Restore and is kept, while
// DDERR_WRONGMODE leads to SurfRecreate. Any other error goes straight to the drop at the end.
bool SurfRestore(BufferObject& buffer, DrawableCore& core) {
  Drawable& drawable = *core.self;
  HRESULT result = drawable.revalidate ? DDERR_WRONGMODE : RestoreInPlace(buffer);
  if (result == DDERR_WRONGMODE) {
    Sleep(0);
    result = SurfRecreate(buffer, drawable);
  }
  if (result == DD_OK) return true;

  // The primary surface is shared by the process, so it is dropped through SurfDropPrimary and not
  // through the buffer's release operation.
  if (buffer.kind == BufferKind::kPrimary)
    SurfDropPrimary();
  else
    buffer.ops.release(buffer, core, 0);
  return false;
}

void SurfRevalidate(IcdContext& record) {
  Drawable& drawable = *record.drawable;
  GLContext& ctx = *record.glContext;
  if (drawable.revalidate) {
    ctx.ops.rebindBuffers(ctx, drawable.core, drawable.width, drawable.height);
    // Cleared only after the rebinding. The cached pixel formats are then reset, since they were
    // chosen for the earlier mode.
    drawable.revalidate = false;
    kDevice.resetPixelFormats();
  } else {
    kDevice.setSurfaceBase(ctx, SurfGetPrimary(drawable));
    kDevice.evictTextures(ctx);
  }
  kDevice.attachDrawable(ctx);
  kDevice.requestClear(ctx);
}

void SurfRevalidateDrawable(Drawable& drawable) {
  IcdMutexLock lock;
  IcdContext* record = IcdFindOwnContext(drawable.hwnd);
  // `revalidating` stops a nested call on the same thread, which the recursive IcdMutex would let
  // through.
  if (!record || drawable.revalidating || drawable.windowDestroyed) return;
  if (IcdSpecialWindowPresent() && !IcdIsSpecialWindow(drawable.hwnd)) return;

  if (const auto mode = SurfGetScreenSize()) {
    // Another drawable may have replaced the primary surface already, and then Restore would not tell.
    if (*mode != drawable.surfaceMode) drawable.revalidate = true;
    // Stored after the comparison, so the same change is not noticed twice; the flag carries it
    // from here on.
    drawable.surfaceMode = *mode;
    drawable.displayDepth = mode->bits;
  }
  // In a paletted mode the surfaces are left as they are, though the new mode has been noted.
  if (drawable.displayDepth == kPalettedBits) return;

  const ScopedValue running{drawable.revalidating, true};
  // Drawing already submitted has to finish before the surfaces under it are replaced.
  HwFlushAndWait(*record->glContext);
  SurfUpdateGeometry(drawable);
  DrawableCore& core = drawable.core;
  // The front buffer comes first, and a buffer without a restore operation is passed over.
  for (BufferObject* buffer : {&core.frontBuffer, &core.backBuffer, &core.depthBuffer})
    if (buffer->ops.restore) buffer->ops.restore(*buffer, core);
  // Set even if each Restore succeeded, so that SurfRevalidate takes its rebinding branch and not
  // the one that only reads the primary address.
  drawable.revalidate = true;
  SurfRevalidate(*record);
  SurfResetClipper(drawable);
}

bool SurfDepthIsStale(const Drawable& drawable, const GLContext& ctx) {
  // A display that does not answer now is in the depth that it was last seen in. Either way the primary surface may
  // be in the new depth already, while the buffers wait behind a special window.
  const auto mode = SurfGetScreenSize();
  // If the display is now at 32 bits and the context was made for 16, the result is true even when
  // the buffers are at 32 already.
  const int32_t bits = mode ? mode->bits : drawable.displayDepth;
  // At a depth that the chip lacks, nothing may draw until the drawable knows of it.
  if (!DisplayMode{.bits = bits}.IsDrawable()) return !drawable.flags.Has(Capability::kBadDepth);
  const DrawableCore& core = drawable.core;
  return ctx.visual.colorBits != bits || core.frontBuffer.bitsPerPixel != bits ||
         (core.visual.doubleBuffer && core.backBuffer.bitsPerPixel != bits);
}

}  // namespace qm
