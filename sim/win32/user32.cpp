// The window calls. A window can vanish under the driver at any time, so a dead handle is an error but no misuse.
#include <utility>

#include "os/win32.h"
#include "sim/misuse.h"
#include "sim/system.h"
#include "sim/win32/text.h"

using namespace sim;

namespace {

// What `use` answers for the window, or zero when there is no such window.
template <class Use>
auto WithWindow(HWND handle, Use use) {
  LockedSystem system;
  Window* window = system->desktop.Find(handle);
  // The braces give the zero of whatever type `use` returns: FALSE, 0 or a null handle. The window
  // is used only under the lock taken above, so `use` must not keep a pointer to it.
  return window ? use(*window) : decltype(use(*window)){};
}

// Only reports: the callers go on to read or replace the window procedure whatever the index.
void ExpectProcedureIndex(int index) {
  if (index != GWLP_WNDPROC) ReportMisuse("window word %d is not modelled", index);
}

}  // namespace

ATOM WINAPI RegisterClassExA(const WNDCLASSEXA* windowClass) {
  // Every class gets this same atom, as the other calls find classes by name.
  constexpr ATOM kFirstAtom = 0xC000;
  if (windowClass->cbSize != sizeof *windowClass) ReportMisuse("RegisterClassExA: cbSize is %u", windowClass->cbSize);
  LockedSystem system;
  // A name that is already registered keeps its first procedure, and the call returns 0.
  return system->desktop.classes.emplace(windowClass->lpszClassName, windowClass->lpfnWndProc).second ? kFirstAtom : 0;
}

BOOL WINAPI UnregisterClassA(LPCSTR className, HINSTANCE) {
  LockedSystem system;
  const auto isOfClass = [&](const Window& window) { return window.className == className; };
  // The test for windows comes first, so a class still in use is not erased. Erasing an unknown
  // name removes nothing and gives FALSE.
  return std::ranges::none_of(system->desktop.windows(), isOfClass) && system->desktop.classes.erase(className);
}

// The driver never shows a window of its own, so the geometry does not matter.
HWND WINAPI CreateWindowExA(DWORD, LPCSTR className, LPCSTR, DWORD, int, int, int, int, HWND parent, HANDLE, HINSTANCE,
                            LPVOID) {
  LockedSystem system;
  const auto windowClass = system->desktop.classes.find(className);
  if (windowClass == system->desktop.classes.end() || SystemCallFails("CreateWindowExA")) return nullptr;
  // The window gets its own copy of the class's procedure, so SetWindowLongA changes this window
  // alone.
  return system->desktop.Add(
      {.parent = parent, .className = className, .procedure = windowClass->second, .ofDriver = true});
}

BOOL WINAPI DestroyWindow(HWND handle) {
  if (!LockedSystem()->desktop.Find(handle)) return FALSE;
  // The window is still in place when it receives the message, and no lock is held from this
  // function during the call.
  Deliver(handle, WM_DESTROY);
  // A copy of the list, since each recursive call removes windows from the desktop. Children go
  // before their parent.
  const std::vector<HWND> children = LockedSystem()->desktop.ChildrenOf(handle);
  for (HWND child : children) DestroyWindow(child);
  LockedSystem system;
  // The handle of the context is read from the window, so this must precede Remove. Forget skips
  // the ownership and selection checks that Gdi::Delete makes.
  system->gdi.Forget(system->desktop.Find(handle)->dc);
  system->desktop.Remove(handle);
  return TRUE;
}

// There is no message loop to end.
void WINAPI PostQuitMessage(int) {}

LONG_PTR WINAPI GetWindowLongA(HWND handle, int index) {
  ExpectProcedureIndex(index);
  return WithWindow(handle, [](Window& window) { return reinterpret_cast<LONG_PTR>(window.procedure); });
}

LONG_PTR WINAPI SetWindowLongA(HWND handle, int index, LONG_PTR value) {
  ExpectProcedureIndex(index);
  return WithWindow(handle, [&](Window& window) {
    // Returns the former procedure, which a caller can pass to CallWindowProcA to chain to it.
    return reinterpret_cast<LONG_PTR>(std::exchange(window.procedure, reinterpret_cast<WNDPROC>(value)));
  });
}

LRESULT WINAPI CallWindowProcA(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return procedure(window, message, wParam, lParam);
}

LRESULT WINAPI DefWindowProcA(HWND, UINT, WPARAM, LPARAM) { return 0; }

int WINAPI GetClassNameA(HWND handle, LPSTR name, int size) {
  // The size includes the terminator: the name "Window" with size 4 gives "Win" and returns 3.
  return WithWindow(handle, [&](Window& window) { return CopyOut(window.className, name, size); });
}

HWND WINAPI GetParent(HWND handle) {
  return WithWindow(handle, [](Window& window) { return window.parent; });
}

HWND WINAPI GetForegroundWindow() { return LockedSystem()->desktop.foreground; }

BOOL WINAPI EnumDesktopWindows(HANDLE, WNDENUMPROC visit, LPARAM argument) {
  // The list is copied and the lock released before any visit, so the callback may itself make
  // window calls. The first visit that returns FALSE ends the walk and becomes the result; with no
  // windows it is TRUE.
  const std::vector<HWND> windows = LockedSystem()->desktop.ChildrenOf(nullptr);
  return std::ranges::all_of(windows, [&](HWND window) { return visit(window, argument); });
}

BOOL WINAPI GetClientRect(HWND handle, RECT* rect) {
  return WithWindow(handle, [&](Window& window) {
    *rect = {0, 0, window.rect.width, window.rect.height};
    return TRUE;
  });
}

BOOL WINAPI ClientToScreen(HWND handle, POINT* point) {
  // Adds the window's origin: in a window at (100, 50), the point (10, 20) becomes (110, 70).
  return WithWindow(handle, [&](Window& window) {
    *point = {point->x + window.rect.x, point->y + window.rect.y};
    return TRUE;
  });
}

// A window has one device context for life, which is lent out again and again.
HDC WINAPI GetDC(HWND handle) {
  LockedSystem system;
  const HDC dc = handle ? WithWindow(handle, [](Window& window) { return window.dc; }) : system->gdi.ScreenDc();
  // For a dead window dc is null, so nothing is found, no loan is counted and the caller gets
  // null.
  if (DeviceContext* context = system->gdi.Find<DeviceContext>(dc)) ++context->loans;
  return dc;
}

int WINAPI ReleaseDC(HWND handle, HDC dc) {
  LockedSystem system;
  DeviceContext* context = system->gdi.Find<DeviceContext>(dc);
  // No misuse: DestroyWindow forgets the context even while it is on loan, so the driver may come
  // back with a dead one.
  if (!context) return 0;
  // The screen's context has a null window, so it must be returned with a null handle.
  if (context->loans == 0 || context->window != handle) {
    ReportMisuse("ReleaseDC of a device context that GetDC did not give for this window");
    return 0;
  }
  --context->loans;
  return 1;
}

HWND WINAPI WindowFromDC(HDC dc) {
  LockedSystem system;
  const DeviceContext* context = system->gdi.Find<DeviceContext>(dc);
  // Null for the screen's and for memory contexts too, not only for an unknown handle.
  return context ? context->window : nullptr;
}
