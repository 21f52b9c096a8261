/*
 * Resets, locks, fills and retires buffer objects, and moves a buffer to system memory when video
 * memory cannot hold it. An init function hands its operations to BufReset and callers go through
 * `buffer.ops`, so a fallback or a retirement takes effect by replacing that table. Once memory is
 * given back, BufForgetMemory clears what pointed to it and raises the drawable's generation.
 * BufFallBack relies on `fallbackInit` and the update it leaves behind relies on `initProc`, so
 * both must be set beforehand; BufReset preserves them.
 */
#include "icd/buffer_kinds.h"

#include "base/multiples.h"
#include "base/nop.h"
#include "core/context.h"
#include "icd/command_buffer.h"
#include "icd/drawable.h"
#include "icd/icd_context.h"
#include "icd/name_lists.h"
#include "icd/revalidate.h"
#include "wire/lock_page.h"

namespace qm {
namespace {

// Counted after the first try, so a lock makes up to five attempts.
constexpr int kMaxLockRetries = 4;

// Fill and release are harmless routines instead of null, so they can still be called. Restore
// stays null.
constexpr BufferOps kRetiredOps{
    .update = [](BufferObject&, DrawableCore&, BufferBit) { return UpdateResult::kFailed; },
    .lock = [](BufferObject&, DrawableCore&) { return LockResult::kFailed; },
    .unlock = ReturnTrue,
    .fill = NopRoutine,
    .release = NopRoutine,
};

// Returns the buffer to its own kind and lets that kind's update try again. Release comes first,
// because the init function replaces the table that knows how to free the memory. If video memory
// is still short, that update can call BufFallBack, which installs this function again.
UpdateResult UpdateAfterFallback(BufferObject& buffer, DrawableCore& core, BufferBit bit) {
  buffer.ops.release(buffer, core, 0);
  buffer.initProc(buffer, buffer.bitsPerPixel);
  return buffer.ops.update(buffer, core, bit);
}

}  // namespace

IDirectDrawSurface* BufSurfaceOf(const BufferObject& buffer) {
  if (buffer.kind == BufferKind::kPrimary) return SurfPrimary();
  return buffer.kind == BufferKind::kOffscreen ? static_cast<IDirectDrawSurface*>(buffer.memory) : nullptr;
}

void BufSetPixelSize(BufferObject& buffer, int32_t bits) {
  buffer.bitsPerPixel = bits;
  // Rounds up to whole bytes: 1 bit gives 1, 15 and 16 give 2, 24 gives 3.
  buffer.bytesPerPixel = (bits - 1) / 8 + 1;
}

void BufReset(BufferObject& buffer, BufferKind kind, const BufferOps& ops, int32_t bits) {
  // Fields not named here return to their defaults, memory and video handle included, so whatever
  // the buffer holds must be released first or it is lost.
  buffer = {.kind = kind,
            .ops = ops,
            .initProc = buffer.initProc,
            .fallbackInit = buffer.fallbackInit,
            .releaseHook = buffer.releaseHook,
            .depthFormat = buffer.depthFormat};
  BufSetPixelSize(buffer, bits);
}

void BufForgetMemory(BufferObject& buffer, DrawableCore& core) {
  buffer.memory = nullptr;
  buffer.videoHandle = 0;
  buffer.address = buffer.address2 = nullptr;
  buffer.allocSize = 0;
  buffer.lockCount = 0;
  // Raised even when there was nothing to forget, as when SizeBlock allocates a first block.
  ++core.generation;

  const IcdContext* bound = core.self->icdContext;
  // The driver record holds its own copy of the back buffer's address, which would otherwise
  // outlive the memory.
  if (bound && &buffer == &core.backBuffer) bound->glContext->device.driverRecord->backAddress = 0;
}

void BufRetire(BufferObject& buffer) {
  // A buffer that the format lacks is skipped and keeps its null operations.
  if (buffer.kind != BufferKind::kNone) BufReset(buffer, BufferKind::kNone, kRetiredOps, buffer.bitsPerPixel);
}

UpdateResult BufFallBack(BufferObject& buffer, DrawableCore& core, BufferBit bit) {
  buffer.ops.release(buffer, core, 0);
  // A back buffer in system memory cannot be flipped to the screen.
  if (&buffer == &core.backBuffer) core.self->flags.Clear(Capability::kFlipMode | Capability::kFlipBuffers);

  buffer.fallbackInit(buffer, buffer.bitsPerPixel);
  const UpdateResult result = buffer.ops.update(buffer, core, bit);
  // Installed after the update above, which has to reach the fallback kind itself. Set earlier, it
  // would switch straight back to video memory.
  buffer.ops.update = UpdateAfterFallback;
  return result == UpdateResult::kFailed ? result : UpdateResult::kInSystemMemory;
}

LockResult BufLockSurface(BufferObject& buffer, const Drawable& drawable, IDirectDrawSurface& surface, RECT* area) {
  const int retries = drawable.flags.Has(Capability::kSpecialWindow) ? 0 : kMaxLockRetries;
  for (int attempt = 0; attempt <= retries; ++attempt) {
    DDSURFACEDESC locked = EmptySurfaceDesc();
    const HRESULT result = surface.Lock(area, &locked, DDLOCK_WAIT, nullptr);
    // A lost surface stays lost until it is restored, so retrying is pointless. Other errors use
    // up an attempt; a special window gets a single one.
    if (result == DDERR_SURFACELOST) return LockResult::kSurfaceLost;
    if (result != DD_OK) continue;
    buffer.address = static_cast<uint8_t*>(locked.lpSurface);
    buffer.pitch = locked.lPitch;
    return LockResult::kLocked;
  }
  return LockResult::kFailed;
}

// Needs the address that the lock stored. If the surface refuses, the addresses are kept.
bool BufUnlockSurface(BufferObject& buffer, IDirectDrawSurface& surface) {
  if (surface.Unlock(buffer.address) != DD_OK) return false;
  buffer.address = buffer.address2 = nullptr;
  return true;
}

void BufBlitFill(BufferObject& buffer, Drawable& drawable, uint32_t value, const Rect& area) {
  if (drawable.flags.Has(Capability::kBadDepth) || area.IsEmpty()) return;

  constexpr DWORD kFlags = DDBLT_COLORFILL | DDBLT_ASYNC;
  DDBLTFX effects{};
  effects.dwSize = sizeof effects;
  effects.dwFillColor = value;
  RECT to = ToWindowsRect(area);
  const HRESULT result = buffer.kind == BufferKind::kPrimary
                             ? SurfBltToPrimary(drawable, to, nullptr, nullptr, kFlags, &effects)
                             : BufSurfaceOf(buffer)->Blt(&to, nullptr, nullptr, kFlags, &effects);
  // Other errors are ignored. After a loss the fill is not repeated: either the hardware flag is
  // cleared, because a special window exists and this is not it, or the drawable is revalidated.
  if (result != DDERR_SURFACELOST) return;

  if (IcdSpecialWindowPresent() && !IcdIsSpecialWindow(drawable.hwnd))
    SetHardwareBoundFlag(false);
  else
    SurfRevalidateDrawable(drawable);
}

void BufTakeDisplayMode(Drawable& drawable, const DisplayMode& mode, int32_t widthStep) {
  drawable.displayWidth = mode.width;
  drawable.displayHeight = drawable.surfaceHeight = mode.height;
  drawable.displayDepth = mode.bits;
  // The surface may be wider than the display, but not higher.
  drawable.surfaceWidth = RoundUp(mode.width, widthStep);
}

}  // namespace qm
