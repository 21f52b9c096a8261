/*
 * Keeps top-level and child windows in one list, topmost first, linked by parent handles. Stacking
 * changes reorder the list, each change to it or to a rectangle bumps the arrangement counter, and
 * visible regions are computed afresh from both. Delivery runs a window's procedure outside the
 * system lock.
 */
#include "sim/win32/desktop.h"

#include "sim/handle.h"
#include "sim/system.h"

namespace sim {

LRESULT CALLBACK ApplicationProcedure(HWND handle, UINT message, WPARAM, LPARAM) {
  LockedSystem system;
  if (Window* window = system->desktop.Find(handle)) window->messages.push_back(message);
  return 0;
}

// The list's nodes do not move, so the pointer stays good until that window is removed.
Window* Desktop::Find(HWND handle) {
  const auto found = std::ranges::find(windows_, handle, &Window::handle);
  return found == windows_.end() ? nullptr : &*found;
}

std::vector<HWND> Desktop::ChildrenOf(HWND parent) const {
  std::vector<HWND> children;
  for (const Window& window : windows_) {
    if (window.parent == parent) children.push_back(window.handle);
  }
  return children;
}

HWND Desktop::Add(Window window) {
  window.handle = NewHandle<HWND>();
  windows_.push_front(std::move(window));
  ++arrangement_;
  return windows_.front().handle;
}

void Desktop::Remove(HWND handle) {
  windows_.remove_if([&](const Window& window) { return window.handle == handle; });
  if (foreground == handle) foreground = nullptr;
  ++arrangement_;
}

// The window must exist. `old` refers to its stored rectangle, so it may be overwritten only after
// the children have been shifted by the difference. Moving from (10, 10) to (30, 15) takes a child
// at (12, 14) to (32, 19).
void Desktop::Move(HWND handle, const Rect& rect) {
  Rect& old = Find(handle)->rect;
  for (HWND child : ChildrenOf(handle)) {
    const Rect inner = Find(child)->rect;
    Move(child, {inner.x + rect.x - old.x, inner.y + rect.y - old.y, inner.width, inner.height});
  }
  old = rect;
  ++arrangement_;
}

void Desktop::Raise(HWND handle) {
  windows_.splice(windows_.begin(), windows_, std::ranges::find(windows_, handle, &Window::handle));
  const std::vector<HWND> children = ChildrenOf(handle);
  // Goes from the lowest child up, so their order survives. With A above B, B is raised first and
  // then A, giving A, B, parent.
  std::for_each(children.rbegin(), children.rend(), [&](HWND child) { Raise(child); });
  ++arrangement_;
}

void Desktop::Resize(const DisplayMode& mode) {
  screen_ = {0, 0, mode.width, mode.height};
  ++arrangement_;
}

Region Desktop::VisibleRegion(HWND handle) {
  if (!Find(handle)) return {};
  // Clips a window to the screen and to each of its ancestors.
  const auto extentOf = [&](HWND inner) {
    RECT extent = screen_;
    for (const Window* window = Find(inner); window; window = Find(window->parent)) {
      extent = Overlap(extent, EdgesOf(window->rect));
    }
    return extent;
  };
  Region visible(extentOf(handle));
  // Whatever comes earlier in the list covers this window, its own raised children included. The
  // check at the top guarantees that the loop ends.
  for (auto above = windows_.begin(); above->handle != handle; ++above) visible.Subtract(extentOf(above->handle));
  return visible;
}

LRESULT Deliver(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  // Looked up at each delivery, so a replaced procedure takes effect with the next message.
  const auto procedure = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(handle, GWLP_WNDPROC));
  return procedure ? procedure(handle, message, wParam, lParam) : 0;
}

void Broadcast(UINT message, WPARAM wParam, LPARAM lParam) {
  // The temporary lock ends with this statement, so the procedures run unlocked and over a copy of
  // the handles.
  const std::vector<HWND> windows = LockedSystem()->desktop.ChildrenOf(nullptr);
  for (HWND window : windows) Deliver(window, message, wParam, lParam);
}

}  // namespace sim
