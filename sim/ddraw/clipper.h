// A clipper follows the visible region of one window.
#pragma once

#include <optional>

#include "sim/ddraw/com.h"

namespace sim {

class DdClipper final : public Com<IDirectDrawClipper> {
 public:
  DdClipper() : Com(Kind::kClipper) {}

  HRESULT WINAPI GetClipList(RECT* within, RGNDATA* list, DWORD* size) override;
  HRESULT WINAPI IsClipListChanged(BOOL* changed) override;
  HRESULT WINAPI SetHWnd(DWORD flags, HWND window) override;

  Region VisiblePart(System& system, const RECT& rect) const;

 private:
  HWND window_ = nullptr;
  std::optional<uint32_t> arrangementRead_;
};

}  // namespace sim
