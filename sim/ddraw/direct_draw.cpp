// The DirectDraw object, which makes the others.
#include <cstring>

#include "sim/ddraw/clipper.h"
#include "sim/ddraw/com.h"
#include "sim/ddraw/surface.h"

namespace sim {
namespace {

// The object that DirectDrawCreate hands out. Its methods lock the system and call Enter first, so
// a released object or an injected failure ends the call before anything is made.
class DdObject final : public Com<IDirectDraw> {
 public:
  DdObject() : Com(Kind::kDirectDraw) {}

  // The IDirectDraw2 is a ComObject of its own, with a count that starts at 1, so releasing one
  // leaves the other alive. Its own QueryInterface is the one in Com, which refuses every GUID.
  HRESULT WINAPI QueryInterface(const GUID& id, void** object) override {
    LockedSystem system;
    *object = nullptr;
    if (const HRESULT error = Enter(*system, "QueryInterface")) return error;
    if (std::memcmp(&id, &qm::kIidDirectDraw2, sizeof id) != 0) return E_NOINTERFACE;
    *object = static_cast<IDirectDraw2*>(system->directDraw.Make<Com<IDirectDraw2>>(Kind::kDirectDraw));
    return DD_OK;
  }

  HRESULT WINAPI CreateClipper(DWORD, IDirectDrawClipper** clipper, IUnknown*) override {
    LockedSystem system;
    // The new clipper has no window, so its GetClipList answers DDERR_NOCLIPLIST until SetHWnd is
    // called.
    if (const HRESULT error = Enter(*system, "CreateClipper")) return error;
    *clipper = system->directDraw.Make<DdClipper>();
    return DD_OK;
  }

  HRESULT WINAPI CreateSurface(DDSURFACEDESC* description, IDirectDrawSurface** surface, IUnknown*) override {
    LockedSystem system;
    if (const HRESULT error = Enter(*system, "CreateSurface")) return error;
    // Create copies the whole record, so its presence and size have to be checked before the
    // reference is formed.
    if (!ExpectSizeField(description, "CreateSurface")) return DDERR_INVALIDPARAMS;
    return DdSurface::Create(*system, *description, surface);
  }

  HRESULT WINAPI GetDisplayMode(DDSURFACEDESC* description) override {
    LockedSystem system;
    if (const HRESULT error = Enter(*system, "GetDisplayMode")) return error;
    if (!ExpectSizeField(description, "GetDisplayMode")) return DDERR_INVALIDPARAMS;
    const DisplayMode& mode = system->kernel.memory.Mode();
    *description = {.dwSize = sizeof *description,
                    .dwFlags = DDSD_HEIGHT | DDSD_WIDTH | DDSD_PITCH | DDSD_PIXELFORMAT,
                    .dwHeight = static_cast<DWORD>(mode.height),
                    .dwWidth = static_cast<DWORD>(mode.width),
                    .lPitch = static_cast<LONG>(system->kernel.memory.Primary().pitch),
                    .ddpfPixelFormat = RgbFormat(mode.bits)};
    return DD_OK;
  }

  HRESULT WINAPI SetCooperativeLevel(HWND window, DWORD flags) override {
    LockedSystem system;
    if (const HRESULT error = Enter(*system, "SetCooperativeLevel")) return error;
    // The flags have to be exactly these two, and the window must be on the desktop. For
    // DDSCL_NORMAL the window does not matter.
    const bool exclusive = flags == (DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE) && system->desktop.Find(window);
    return flags == DDSCL_NORMAL || exclusive ? DD_OK : DDERR_INVALIDPARAMS;
  }
};

}  // namespace
}  // namespace sim

HRESULT WINAPI DirectDrawCreate(GUID*, IDirectDraw** object, IUnknown*) {
  sim::LockedSystem system;
  // There is no object yet for Enter to check, so the injected error is asked for directly. On
  // failure `*object` is left as it was.
  if (const HRESULT error = sim::InjectedError(*system, "DirectDrawCreate")) return error;
  *object = system->directDraw.Make<sim::DdObject>();
  return DD_OK;
}

void DdUnusedMethod(const char* name) { sim::ReportFatal("the DirectDraw method %s is not modelled", name); }
