// The front buffer: the window's part of the primary surface.

#include "icd/buffer_kinds.h"
#include "icd/command_buffer.h"
#include "icd/drawable.h"
#include "icd/feature_flags.h"
#include "icd/locks.h"
#include "icd/revalidate.h"
#include "icd/visible_rects.h"

namespace qm {
namespace {

// Follows the drawable's size and the display mode. A drawable that flips needs no clipper. If the
// mode cannot be read, the stored one stays in force.
UpdateResult BufFrontUpdate(BufferObject& front, DrawableCore& core, BufferBit) {
  Drawable& drawable = *core.self;
  if (!drawable.flags.Has(Capability::kFlipMode) && !SurfAttachClipper(drawable)) return UpdateResult::kFailed;

  // The step is one 128-bit unit in pixels: 4 at 32 bits, so a mode 1366 wide gets a surface width
  // of 1368.
  if (const auto mode = SurfGetScreenSize()) BufTakeDisplayMode(drawable, *mode, kRowAlignmentBits / mode->bits);
  front.width = Min(drawable.width, drawable.surfaceWidth);
  front.height = Min(drawable.height, drawable.surfaceHeight);
  // The window lies inside the primary surface, so a row spans the whole surface, not just the
  // window.
  front.basePitch = front.bytesPerPixel * drawable.surfaceWidth;

  // An empty window needs no primary surface yet; its address stays as it was.
  if (drawable.rect.IsEmpty()) return UpdateResult::kReady;
  if (SurfCreatePrimary(DDSCAPS_3DDEVICE) != DD_OK) return UpdateResult::kFailed;
  front.address = SurfGetPrimary(drawable);
  return UpdateResult::kReady;
}

LockResult LockWindowArea(BufferObject& front, Drawable& drawable) {
  const Rect onDisplay = drawable.rect.Intersection(drawable.Display());
  // Tested before the visible area, so that a missing primary is reported as a loss even for a
  // window that is off the display.
  if (!SurfPrimary()) return LockResult::kSurfaceLost;
  if (onDisplay.IsEmpty()) return LockResult::kFailed;

  RECT area = ToWindowsRect(onDisplay);
  // Kept in window coordinates, because the locked address belongs to the area's top left corner.
  // A 200 x 100 window at (-50, 20) shows from x = 0 to 150 on the display, which is 50 to 200
  // within the window.
  drawable.core.onDisplay = onDisplay.MovedBy(-drawable.rect.left, -drawable.rect.top);
  return BufLockSurface(front, drawable, *SurfPrimary(), &area);
}

// The primary-surface section is held from the lock to the unlock.
LockResult BufFrontLock(BufferObject& front, DrawableCore& core) {
  // Entered before the lock count and the primary surface are looked at. A failed lock leaves the
  // section again; a nested lock enters once more, matched by its own unlock.
  IcdEnterPrimarySection();
  LockResult result = LockResult::kFailed;
  if (HardwareBoundFlag()) result = front.lockCount > 0 ? LockResult::kLocked : LockWindowArea(front, *core.self);
  if (result != LockResult::kLocked) {
    // After a failure the pitch is the computed one, not a leftover from an earlier lock.
    front.pitch = front.basePitch;
    IcdLeavePrimarySection();
  } else if (front.lockCount++ == 0) {
    SurfRefreshVisibleRects(*core.self);
  }
  return result;
}

// Without a lock the section is not held, so it must not be left either. Otherwise it is left even
// when the surface refuses to unlock.
bool BufFrontUnlock(BufferObject& front) {
  if (front.lockCount == 0) return true;
  const bool unlocked = --front.lockCount > 0 || BufUnlockSurface(front, *SurfPrimary());
  IcdLeavePrimarySection();
  return unlocked;
}

void BufFrontFill(BufferObject& front, DrawableCore& core, uint32_t value, int32_t x, int32_t y, int32_t width,
                  int32_t height) {
  Drawable& drawable = *core.self;
  // Until the buffers have followed a change of display mode, the value is packed for the old depth.
  if (front.bitsPerPixel != drawable.displayDepth) return;
  const Rect onScreen = Rect::FromSize(x, y, width, height).MovedBy(drawable.origin.x, drawable.origin.y);
  BufBlitFill(front, drawable, value, onScreen.Intersection(drawable.Display()));
}

// Gives back the DirectDraw reference that BufInitFront took, so it has to run once for each such
// call.
void BufFrontRelease(BufferObject& front, DrawableCore& core, uint32_t) {
  SurfReleaseClipper(*core.self);
  DdReleaseDirectDraw();
  BufForgetMemory(front, core);
}

constexpr BufferOps kFrontOps{
    .update = BufFrontUpdate,
    .lock = BufFrontLock,
    .unlock = BufFrontUnlock,
    .fill = BufFrontFill,
    .release = BufFrontRelease,
    .restore = SurfRestore,
};

// An existing primary surface is used as it is. Otherwise a normal one is tried first, and just
// DDERR_INCOMPATIBLEPRIMARY leads to a second try with the foreground window; the flag records
// that this way was taken.
bool CreateFirstPrimary(Drawable& drawable) {
  PrimarySectionLock lock;
  if (SurfPrimary()) return true;
  if (SurfSetCoopLevel(nullptr, false) != DD_OK) return false;
  const HRESULT result = SurfCreatePrimary(DDSCAPS_3DDEVICE);
  if (result != DDERR_INCOMPATIBLEPRIMARY) return result == DD_OK;

  if (SurfSetCoopLevel(GetForegroundWindow(), true) != DD_OK || SurfCreatePrimary(DDSCAPS_3DDEVICE) != DD_OK)
    return false;
  drawable.flags.Set(Capability::kExclusiveCreated);
  return true;
}

// The window must match the display exactly to count as full screen, and flipping also needs a
// double-buffered format and the feature flag. Flags are set here, not cleared.
void ChooseScreenFlags(Drawable& drawable, bool doubleBuffer) {
  if (drawable.rect != drawable.Display() || drawable.flags.Has(Capability::kSpecialWindow)) return;
  drawable.flags.Set(Capability::kFullScreen);
  if (doubleBuffer && DetectFeatureFlags().Has(Capability::kFlipAllowed))
    drawable.flags.Set(Capability::kFlipMode | Capability::kFlipBuffers);
}

}  // namespace

bool BufInitFront(BufferObject& front, DrawableCore& core, bool doubleBuffer) {
  // From here on the buffer's release operation owns the reference.
  DdAcquireDirectDraw();
  const auto mode = SurfGetScreenSize();
  // Done before the mode is checked, so that the release operation is in place even when this
  // function returns false.
  BufReset(front, BufferKind::kPrimary, kFrontOps, mode ? mode->bits : 0);
  if (!mode) return false;

  Drawable& drawable = *core.self;
  lastDisplayMode = drawable.surfaceMode = *mode;
  // The first width is rounded to whole tiles: 1366 at 32 bits becomes 1376.
  BufTakeDisplayMode(drawable, *mode, BufTilePixels(mode->bits));
  drawable.flags.Assign(Capability::kBadDepth, !mode->IsDrawable());
  front.basePitch = front.bytesPerPixel * drawable.surfaceWidth;
  // Has to precede ChooseScreenFlags, which compares the window's rectangle with the display.
  SurfUpdateGeometry(drawable);
  ChooseScreenFlags(drawable, doubleBuffer);

  if (!CreateFirstPrimary(drawable)) return false;
  front.address = SurfGetPrimary(drawable);
  return front.address != nullptr;
}

}  // namespace qm
