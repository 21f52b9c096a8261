/*
 * Keeps one DirectDraw object and one primary surface for the whole process. The first user
 * creates the object, and the last release drops the surface and then the interfaces. The surface
 * can be created only while the object exists; its address is learned by a short lock and cached
 * for later readers. The functions that change the surface or a clipper hold the primary-surface
 * section and call each other inside it, so the section must allow re-entry by its own thread.
 */
#include "icd/direct_draw.h"

#include "icd/command_buffer.h"
#include "icd/drawable.h"
#include "icd/locks.h"

namespace qm {

constinit DisplayMode lastDisplayMode;

namespace {

constexpr int kMaxPrimaryLockFailures = 5;

IDirectDraw* directDraw;
IDirectDraw2* directDraw2;
uint32_t userCount;

IDirectDrawSurface* primary;
// Changes only when a lock succeeds, so it keeps its value while the surface is being replaced.
uint8_t* primaryAddress;

void ReleaseObjects() {
  // The surface goes before the objects it was created from.
  SurfDropPrimary();
  ReleaseInterface(directDraw2);
  ReleaseInterface(directDraw);
}

DWORD CooperativeLevel(bool exclusive) { return exclusive ? DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE : DDSCL_NORMAL; }

DisplayFormat QueryFormat(IDirectDraw& object) {
  DDSURFACEDESC mode = EmptySurfaceDesc();
  mode.dwFlags = DDSD_PIXELFORMAT;
  if (object.GetDisplayMode(&mode) != DD_OK) return {};
  const DDPIXELFORMAT& format = mode.ddpfPixelFormat;
  return {static_cast<int32_t>(format.dwRGBBitCount), format.dwRBitMask, format.dwGBitMask, format.dwBBitMask};
}

// Locks the surface just to learn its address and unlocks it at once. The caller makes sure that
// there is a primary surface.
HRESULT ReadPrimaryAddress() {
  DDSURFACEDESC locked = EmptySurfaceDesc();
  const HRESULT result = primary->Lock(nullptr, &locked, DDLOCK_WAIT, nullptr);
  if (result != DD_OK) return result;
  primaryAddress = static_cast<uint8_t*>(locked.lpSurface);
  primary->Unlock(primaryAddress);
  return DD_OK;
}

}  // namespace

bool DdAcquireDirectDraw() {
  ++userCount;
  // After a failed creation the pointer is still null, so the next user tries again.
  if (directDraw) return true;
  IDirectDraw* created = nullptr;
  if (DirectDrawCreate(nullptr, &created, nullptr) != DD_OK) return false;
  directDraw = created;
  void* second = nullptr;
  // The second interface is optional: without it the pointer stays null and the call still
  // succeeds.
  if (directDraw->QueryInterface(kIidDirectDraw2, &second) == S_OK) directDraw2 = static_cast<IDirectDraw2*>(second);
  return true;
}

void DdReleaseDirectDraw() {
  // A count of 0 stays at 0, so releases that come after SurfReleaseAll do nothing.
  if (userCount > 0 && --userCount == 0) ReleaseObjects();
}

IDirectDraw* DdObject() { return directDraw; }

void SurfReleaseAll() {
  userCount = 0;
  ReleaseObjects();
}

HRESULT SurfSetCoopLevel(HWND window, bool exclusive) {
  return directDraw ? directDraw->SetCooperativeLevel(window, CooperativeLevel(exclusive)) : E_FAIL;
}

std::optional<DisplayMode> SurfGetScreenSize() {
  DDSURFACEDESC mode = EmptySurfaceDesc();
  mode.dwFlags = DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT;
  if (!directDraw || directDraw->GetDisplayMode(&mode) != DD_OK) return std::nullopt;
  return DisplayMode{static_cast<int32_t>(mode.dwWidth), static_cast<int32_t>(mode.dwHeight),
                     static_cast<int32_t>(mode.ddpfPixelFormat.dwRGBBitCount)};
}

DisplayFormat SurfQueryDisplayMode() {
  if (directDraw) return QueryFormat(*directDraw);

  // Nobody holds an object, so a temporary one is asked and released without touching the user
  // count. If the cooperative level is refused, the format keeps its zeros, which tell the caller
  // of the failure.
  IDirectDraw* temporary = nullptr;
  if (DirectDrawCreate(nullptr, &temporary, nullptr) != DD_OK) return {};
  DisplayFormat format;
  if (temporary->SetCooperativeLevel(GetForegroundWindow(), CooperativeLevel(true)) == DD_OK)
    format = QueryFormat(*temporary);
  temporary->Release();
  return format;
}

IDirectDrawSurface* SurfPrimary() { return primary; }

// The extra capabilities count only when a surface is really created; an existing one is kept as
// it is.
HRESULT SurfCreatePrimary(DWORD extraCaps) {
  PrimarySectionLock lock;
  if (primary) return DD_OK;
  if (!directDraw) return E_FAIL;

  DDSURFACEDESC description = EmptySurfaceDesc();
  description.dwFlags = DDSD_CAPS;
  description.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | extraCaps;
  IDirectDrawSurface* created = nullptr;
  const HRESULT result = directDraw->CreateSurface(&description, &created, nullptr);
  if (result == DD_OK) primary = created;
  return result;
}

void SurfDropPrimary() {
  PrimarySectionLock lock;
  ReleaseInterface(primary);
}

uint8_t* SurfGetPrimary(const Drawable& drawable) {
  PrimarySectionLock lock;
  // Makes at most five attempts. After failures 1 to 4 a lost surface is replaced and tried again;
  // the fifth clears the hardware-bound flag and ends the loop. If no new surface can be created,
  // the null pointer ends it too.
  for (int failures = 1; primary; ++failures) {
    const HRESULT result = ReadPrimaryAddress();
    if (result == DD_OK) break;
    if (failures == kMaxPrimaryLockFailures) {
      SetHardwareBoundFlag(false);
      break;
    }
    if (result != DDERR_SURFACELOST) {
      if (!drawable.core.visual.doubleBuffer) SurfDropPrimary();
      return nullptr;
    }
    primary->Restore();
    SurfDropPrimary();
    SurfCreatePrimary();
  }
  return primaryAddress;
}

uint8_t* SurfGetPrimaryPointer() {
  PrimarySectionLock lock;
  return primaryAddress;
}

bool SurfAttachClipper(Drawable& drawable) {
  PrimarySectionLock lock;
  // Having nothing to attach counts as success.
  if (drawable.clipper || drawable.BuffersGone() || !directDraw) return true;

  IDirectDrawClipper* clipper = nullptr;
  if (directDraw->CreateClipper(0, &clipper, nullptr) != DD_OK) return false;
  if (clipper->SetHWnd(0, drawable.hwnd) != DD_OK) {
    // The drawable's pointer is still null here, so a later call can try again.
    clipper->Release();
    return false;
  }
  if (primary) primary->SetClipper(clipper);
  drawable.clipper = clipper;
  return true;
}

void SurfReleaseClipper(Drawable& drawable) {
  PrimarySectionLock lock;
  if (!drawable.clipper) return;
  drawable.clipper->SetHWnd(0, nullptr);
  if (primary) primary->SetClipper(nullptr);
  ReleaseInterface(drawable.clipper);
}

void SurfResetClipper(Drawable& drawable) {
  SurfReleaseClipper(drawable);
  SurfAttachClipper(drawable);
}

HRESULT SurfBltToPrimary(const Drawable& drawable, RECT to, IDirectDrawSurface* source, RECT* from, DWORD flags,
                         DDBLTFX* effects) {
  PrimarySectionLock lock;
  if (!primary) return DDERR_SURFACELOST;
  // All windows share the one surface, which holds one clipper at a time, so each blit sets its
  // own first. Without a clipper the result is ignored, because DirectDraw reports an error when
  // there was none to remove.
  const HRESULT clipped = primary->SetClipper(drawable.clipper);
  if (drawable.clipper && clipped != DD_OK) return clipped;
  return primary->Blt(&to, source, from, flags, effects);
}

}  // namespace qm
