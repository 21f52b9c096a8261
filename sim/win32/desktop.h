// The windows on the screen, and the delivery of their messages.
#pragma once

#include <list>
#include <map>
#include <string>
#include <vector>

#include "os/win32.h"
#include "sim/config.h"
#include "sim/win32/region.h"

namespace sim {

struct Window {
  HWND handle = nullptr;
  HWND parent = nullptr;
  std::string className;
  Rect rect;  // the client area on the screen; empty for a hidden window
  WNDPROC procedure = nullptr;
  bool ofDriver = false;
  HDC dc = nullptr;
  std::vector<uint32_t> messages;  // those that reached ApplicationProcedure
};

// The own procedure of every window that the application opens.
LRESULT CALLBACK ApplicationProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);

class Desktop {
 public:
  explicit Desktop(const DisplayMode& mode) { Resize(mode); }

  // Null for a window that is gone.
  Window* Find(HWND handle);
  // Topmost first.
  const std::list<Window>& windows() const { return windows_; }
  // For null, the top-level windows.
  std::vector<HWND> ChildrenOf(HWND parent) const;

  HWND Add(Window window);
  void Remove(HWND handle);
  // Children keep their places in a window that moves.
  void Move(HWND handle, const Rect& rect);
  void Raise(HWND handle);
  void Resize(const DisplayMode& mode);

  // The part of the client area that is on the screen, inside the parent and under no other window.
  Region VisibleRegion(HWND handle);
  // Changes whenever a visible region may have.
  uint32_t Arrangement() const { return arrangement_; }

  HWND foreground = nullptr;
  std::map<std::string, WNDPROC> classes;  // those that the driver registered

 private:
  std::list<Window> windows_;
  RECT screen_{};
  uint32_t arrangement_ = 0;
};

// These call window procedures, so the system must not be locked.
LRESULT Deliver(HWND handle, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
void Broadcast(UINT message, WPARAM wParam, LPARAM lParam = 0);

}  // namespace sim
