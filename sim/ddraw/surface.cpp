/*
 * Carries out surface calls on simulated video memory: the primary surface shows the screen, and
 * others have memory of their own. Create stores the loss and mode change counts of the moment in
 * the surface; IsLost and Restore compare them with the present ones. Blt and Lock drain the
 * command queue before pixels are touched, and Destroy does so before memory is given back. A
 * clipper is held by one reference from SetClipper until it is replaced or the surface is
 * destroyed.
 */
#include "sim/ddraw/surface.h"

namespace sim {
namespace {

// 0 for a format that the card does not have.
uint32_t BytesPerPixelOf(const DDPIXELFORMAT& format) {
  constexpr DWORD kRaw16 = 0xFFFFFFFF, kRaw32 = 0xFFFFFFFE;  // the kernel display driver's private codes
  if (format.dwFlags & DDPF_FOURCC) return format.dwFourCC == kRaw16 ? 2 : format.dwFourCC == kRaw32 ? 4 : 0;
  // Counts below 8 or above 32 give 0, which Create turns into DDERR_INVALIDPARAMS; 24 gives 3.
  return format.dwRGBBitCount <= 32 ? format.dwRGBBitCount / 8 : 0;
}

}  // namespace

DDPIXELFORMAT RgbFormat(int bits) {
  DDPIXELFORMAT format{sizeof format, DDPF_RGB, 0, static_cast<DWORD>(bits)};
  // Below 16 bits the three masks stay zero. 24 and 32 bits share the same masks.
  if (bits < 16) return format;
  format.dwRBitMask = bits == 16 ? 0xF800 : 0xFF0000;
  format.dwGBitMask = bits == 16 ? 0x07E0 : 0x00FF00;
  format.dwBBitMask = bits == 16 ? 0x001F : 0x0000FF;
  return format;
}

HRESULT DdSurface::Create(System& system, const DDSURFACEDESC& wanted, IDirectDrawSurface** made) {
  VideoMemory& memory = system.kernel.memory;
  DDSURFACEDESC description = wanted;
  if (!(wanted.dwFlags & DDSD_PIXELFORMAT)) description.ddpfPixelFormat = RgbFormat(memory.Mode().bits);
  // The caller may not choose a pitch, because it comes from the surface that memory provides.
  if (!(wanted.dwFlags & DDSD_CAPS) || wanted.dwFlags & DDSD_PITCH) return DDERR_INVALIDPARAMS;

  const Surface* surface = &memory.Primary();
  if (wanted.ddsCaps.dwCaps & DDSCAPS_PRIMARYSURFACE) {
    // One primary surface may exist at a time; Destroy clears the flag again. Nothing after this
    // can fail, so the flag is not left set without a surface.
    if (system.directDraw.hasPrimary) return DDERR_PRIMARYSURFACEALREADYEXISTS;
    system.directDraw.hasPrimary = true;
    description.ddsCaps.dwCaps |= DDSCAPS_VISIBLE;
  } else {
    const uint32_t bytesPerPixel = BytesPerPixelOf(description.ddpfPixelFormat);
    const bool hasSize =
        wanted.dwFlags & DDSD_WIDTH && wanted.dwFlags & DDSD_HEIGHT && wanted.dwWidth && wanted.dwHeight;
    if (!hasSize || bytesPerPixel == 0) return DDERR_INVALIDPARAMS;
    // The last step that can fail, so a refused description leaves no memory allocated.
    surface = memory.CreateSurface(wanted.dwWidth, wanted.dwHeight, bytesPerPixel);
    if (!surface) return DDERR_OUTOFVIDEOMEMORY;
  }
  // From here the record describes what was made. Lock and GetSurfaceDesc copy it out; lpSurface
  // stays null in it, and Lock fills in the address only in the caller's copy.
  description.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PITCH | DDSD_PIXELFORMAT;
  description.dwWidth = surface->pixels.width;
  description.dwHeight = surface->pixels.height;
  description.lPitch = static_cast<LONG>(surface->pitch);
  description.lpSurface = nullptr;
  description.ddsCaps.dwCaps |= DDSCAPS_VIDEOMEMORY;
  *made = system.directDraw.Make<DdSurface>(surface, description, &system.directDraw);
  return DD_OK;
}

// Make takes its arguments by value, and DirectDraw cannot be copied because of its unique
// pointers, so it comes as a pointer.
DdSurface::DdSurface(const Surface* surface, const DDSURFACEDESC& description, const DirectDraw* directDraw)
    : Com(Kind::kSurface),
      surface_(surface),
      description_(description),
      lossesSeen_(directDraw->losses),
      modeChangesSeen_(directDraw->modeChanges) {}

// Runs when Release brings the count to 0. The object itself stays in DirectDraw's list, but its
// video memory goes, except for the primary surface, whose memory belongs to the screen.
void DdSurface::Destroy(System& system) {
  if (locks_ != 0) ReportMisuse("a surface is released while it is locked");
  if (clipper_) clipper_->Release();
  if (IsPrimary()) {
    system.directDraw.hasPrimary = false;
    return;
  }
  // Queued commands may still use this memory, so they have to finish before it is given back.
  system.kernel.queue.Drain();
  system.kernel.memory.DestroySurface(*surface_);
}

HRESULT DdSurface::Blt(RECT* toRect, IDirectDrawSurface* source, RECT* from, DWORD flags, DDBLTFX* effects) {
  LockedSystem system;
  if (const HRESULT error = Enter(*system, "Blt")) return error;
  if (const HRESULT error = IsLost()) return error;
  const Pixels& pixels = surface_->pixels;
  const RECT to = toRect ? *toRect : pixels.Extent();
  // A clipper cuts the rectangle down to the screen. Without one it has to fit.
  if (IsEmpty(to) || (!clipper_ && !Encloses(pixels.Extent(), to))) return DDERR_INVALIDRECT;
  const Region area = clipper_ ? clipper_->VisiblePart(*system, to) : Region(to);

  CommandQueue& queue = system->kernel.queue;
  queue.Drain();
  if (!(flags & DDBLT_COLORFILL)) {
    return source ? CopyFrom(*static_cast<DdSurface*>(source), from, to, area, queue.IsExecuting())
                  : DDERR_INVALIDPARAMS;
  }
  if (!ExpectSizeField(effects, "Blt")) return DDERR_INVALIDPARAMS;
  // While the queue is not executing, the checks still run and the call succeeds, but no pixel
  // changes. CopyFrom follows the same rule.
  if (queue.IsExecuting()) FillPixels(pixels, area, effects->dwFillColor);
  return DD_OK;
}

HRESULT DdSurface::CopyFrom(DdSurface& source, const RECT* fromRect, const RECT& to, const Region& area,
                            bool executing) {
  if (const HRESULT error = source.IsLost()) return error;
  const Pixels& pixels = source.surface_->pixels;
  const RECT from = fromRect ? *fromRect : pixels.Extent();
  if (!Encloses(pixels.Extent(), from)) return DDERR_INVALIDRECT;
  if (pixels.bytesPerPixel != surface_->pixels.bytesPerPixel) return DDERR_INVALIDPARAMS;
  // With a clipper, `to` may reach far outside the surface, so its size is taken in 64 bits: from
  // -2000000000 to 2000000000 is 4000000000, too much for 32.
  if (WidthOf(from) != int64_t{to.right} - to.left || HeightOf(from) != int64_t{to.bottom} - to.top) {
    ReportMisuse("a Blt stretches its %d x %d source", WidthOf(from), HeightOf(from));
    return DDERR_INVALIDRECT;
  }
  if (executing && !area.rects().empty()) {
    // The shift comes from the whole rectangles, not from the clipped area, so clipping an edge
    // does not move the picture. From (10, 20) to (100, 50) it is (90, 30).
    CopyPixels(surface_->pixels, area, pixels, {to.left - from.left, to.top - from.top});
  }
  return DD_OK;
}

HRESULT DdSurface::GetSurfaceDesc(DDSURFACEDESC* description) {
  LockedSystem system;
  if (const HRESULT error = Enter(*system, "GetSurfaceDesc")) return error;
  if (!ExpectSizeField(description, "GetSurfaceDesc")) return DDERR_INVALIDPARAMS;
  *description = description_;
  return DD_OK;
}

HRESULT DdSurface::IsLost() {
  // Blt and Lock call this with the system already locked, so the lock has to nest.
  LockedSystem system;
  if (!ExpectAlive("IsLost, Lock or Blt")) return DDERR_GENERIC;
  return lossesSeen_ == system->directDraw.losses ? DD_OK : DDERR_SURFACELOST;
}

HRESULT DdSurface::Lock(RECT* rect, DDSURFACEDESC* description, DWORD, HANDLE) {
  LockedSystem system;
  if (const HRESULT error = Enter(*system, "Lock")) return error;
  if (const HRESULT error = IsLost()) return error;
  if (!ExpectSizeField(description, "Lock")) return DDERR_INVALIDPARAMS;
  if (rect && !Encloses(surface_->pixels.Extent(), *rect)) return DDERR_INVALIDRECT;
  system->kernel.queue.Drain();
  // Locks are counted: two calls of Lock need two of Unlock, and Destroy reports any left over.
  ++locks_;
  *description = description_;
  // The caller gets an address in the surface's aperture window. Only the byte offset of the
  // rectangle's corner is taken from the pixels' own address.
  description->lpSurface = system->kernel.memory.aperture.WindowStart(surface_->window) +
                           (rect ? surface_->pixels.Address(rect->left, rect->top) - surface_->pixels.data : 0);
  return DD_OK;
}

HRESULT DdSurface::Unlock(LPVOID) {
  LockedSystem system;
  // Unlock only gives something back, so it skips Enter and is neither counted nor made to fail.
  if (!ExpectAlive("Unlock")) return DDERR_GENERIC;
  if (locks_ == 0) return DDERR_NOTLOCKED;
  --locks_;
  return DD_OK;
}

HRESULT DdSurface::Restore() {
  LockedSystem system;
  if (const HRESULT error = Enter(*system, "Restore")) return error;
  // modeChangesSeen_ never changes, so a surface from before a mode change cannot be restored and
  // has to be made anew.
  if (modeChangesSeen_ != system->directDraw.modeChanges) return DDERR_WRONGMODE;
  lossesSeen_ = system->directDraw.losses;
  return DD_OK;
}

HRESULT DdSurface::SetClipper(IDirectDrawClipper* clipper) {
  LockedSystem system;
  if (clipper) {
    if (const HRESULT error = Enter(*system, "SetClipper")) return error;
    // The new clipper is referenced before the old one is released. If both are the same and the
    // surface holds the last reference, the count goes 1, 2, 1 instead of touching 0.
    if (clipper->AddRef() == 0) return DDERR_INVALIDPARAMS;
  } else if (!ExpectAlive("SetClipper")) {
    return DDERR_GENERIC;
  }
  if (clipper_) clipper_->Release();
  clipper_ = static_cast<DdClipper*>(clipper);
  return DD_OK;
}

}  // namespace sim
