// The process's DirectDraw object, its one primary surface, on which every front buffer lies, and the clippers.
#pragma once

#include <cstdint>
#include <optional>

#include "icd/direct_draw_user.h"
#include "os/ddraw.h"

namespace qm {

struct Drawable;

inline constexpr int32_t kPalettedBits = 8;

struct DisplayMode {
  int32_t width = 0;
  int32_t height = 0;
  int32_t bits = 0;

  // Whether the chip can draw in this mode.
  bool IsDrawable() const { return bits == 16 || bits == 32; }
  bool operator==(const DisplayMode&) const = default;
};

struct DisplayFormat {
  int32_t bits = 0;
  uint32_t redMask = 0;
  uint32_t greenMask = 0;
  uint32_t blueMask = 0;
};

// The mode that a front buffer's set-up or a display change saw last. IcdMutex guards it.
extern constinit DisplayMode lastDisplayMode;

// Null unless somebody holds a reference.
IDirectDraw* DdObject();

// At process detach: drops every reference.
void SurfReleaseAll();

HRESULT SurfSetCoopLevel(HWND window, bool exclusive);

// Empty without a DirectDraw object.
std::optional<DisplayMode> SurfGetScreenSize();

// Makes an object of its own if need be. The bits are 0 on failure.
DisplayFormat SurfQueryDisplayMode();

inline DDSURFACEDESC EmptySurfaceDesc() {
  DDSURFACEDESC description{};
  description.dwSize = sizeof description;
  return description;
}

// Releases the interface, if there is one, and clears the pointer.
template <class Interface>
void ReleaseInterface(Interface*& object) {
  if (object) object->Release();
  object = nullptr;
}

// Any thread may replace the primary surface, so front buffers keep no pointer to it. Hold the primary-surface section
// for as long as the result is used. Null when there is none.
IDirectDrawSurface* SurfPrimary();

// Does nothing when there is a primary surface already.
HRESULT SurfCreatePrimary(DWORD extraCaps = 0);
void SurfDropPrimary();

// Reads the primary surface's address, and replaces the surface if it is lost. Null on failure.
uint8_t* SurfGetPrimary(const Drawable& drawable);

// The address that was last read.
uint8_t* SurfGetPrimaryPointer();

// Does nothing when the drawable has a clipper already.
bool SurfAttachClipper(Drawable& drawable);
void SurfReleaseClipper(Drawable& drawable);
void SurfResetClipper(Drawable& drawable);

// Blits onto the primary surface through the drawable's own clipper.
HRESULT SurfBltToPrimary(const Drawable& drawable, RECT to, IDirectDrawSurface* source, RECT* from, DWORD flags,
                         DDBLTFX* effects);

}  // namespace qm
