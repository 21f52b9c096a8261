// DirectDraw's view of the screen, or of a surface of its own in video memory.
#pragma once

#include "sim/ddraw/clipper.h"
#include "sim/ddraw/com.h"

namespace sim {

DDPIXELFORMAT RgbFormat(int bits);

class DdSurface final : public Com<IDirectDrawSurface> {
 public:
  // Checks the wanted description, and makes the surface if it can be had.
  static HRESULT Create(System& system, const DDSURFACEDESC& wanted, IDirectDrawSurface** made);

  DdSurface(const Surface* surface, const DDSURFACEDESC& description, const DirectDraw* directDraw);

  HRESULT WINAPI Blt(RECT* to, IDirectDrawSurface* source, RECT* from, DWORD flags, DDBLTFX* effects) override;
  HRESULT WINAPI GetSurfaceDesc(DDSURFACEDESC* description) override;
  HRESULT WINAPI IsLost() override;
  HRESULT WINAPI Lock(RECT* rect, DDSURFACEDESC* description, DWORD flags, HANDLE event) override;
  HRESULT WINAPI Restore() override;
  HRESULT WINAPI SetClipper(IDirectDrawClipper* clipper) override;
  HRESULT WINAPI Unlock(LPVOID address) override;

 private:
  void Destroy(System& system) override;
  HRESULT CopyFrom(DdSurface& source, const RECT* from, const RECT& to, const Region& area, bool executing);
  bool IsPrimary() const { return description_.ddsCaps.dwCaps & DDSCAPS_PRIMARYSURFACE; }

  const Surface* surface_;
  DDSURFACEDESC description_;
  uint32_t lossesSeen_;
  const uint32_t modeChangesSeen_;
  int locks_ = 0;
  DdClipper* clipper_ = nullptr;
};

}  // namespace sim
