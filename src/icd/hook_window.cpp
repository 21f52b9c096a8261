/*
 * Owns one top-level window that is never shown and relays power broadcasts to the windows of the
 * linked contexts. IcdHookWndProc receives the message, and ForwardPowerBroadcast hands it to
 * IcdSubclassWndProc for each window collected. IcdCreateHookWindow registers the class and
 * creates the window, and IcdDestroyHookWindow undoes both.
 */
#include "icd/hook_window.h"

#include <array>
#include <span>

#include "icd/icd_context.h"
#include "icd/locks.h"
#include "icd/process.h"
#include "icd/window_proc.h"

namespace qm {
namespace {

constexpr char kHookClass[] = "ICDHookWnd";
constexpr size_t kMaxForwardedWindows = 256;

HWND hookWindow;
bool classRegistered;

// The windows are collected first, because their own procedures must not run under the mutex.
void ForwardPowerBroadcast(WPARAM event, LPARAM data) {
  std::array<HWND, kMaxForwardedWindows> windows;
  size_t count = 0;
  {
    IcdMutexLock lock;
    // The walk starts after the head, which stands for the built-in context. Windows beyond the
    // limit of 256 are not told, and a window with two contexts is listed twice.
    for (IcdContext* record = defaultIcdContext.next; record && count < windows.size(); record = record->next)
      if (record->window) windows[count++] = record->window;
  }
  for (HWND window : std::span(windows).first(count)) IcdSubclassWndProc(window, WM_POWERBROADCAST, event, data);
}

LRESULT CALLBACK IcdHookWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Ends the message loop of the thread that owns the window.
  if (message == WM_DESTROY) PostQuitMessage(0);
  if (message == WM_POWERBROADCAST) ForwardPowerBroadcast(wParam, lParam);
  return DefWindowProcA(window, message, wParam, lParam);
}

bool RegisterHookClass() {
  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = IcdHookWndProc;
  windowClass.hInstance = process.instance;
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  windowClass.lpszClassName = kHookClass;
  return RegisterClassExA(&windowClass) != 0;
}

}  // namespace

void IcdCreateHookWindow() {
  if (hookWindow) return;
  if (!classRegistered) classRegistered = RegisterHookClass();
  hookWindow = CreateWindowExA(0, kHookClass, nullptr, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0, CW_USEDEFAULT, 0, nullptr,
                               nullptr, process.instance, nullptr);
}

void IcdDestroyHookWindow() {
  if (hookWindow) DestroyWindow(hookWindow);
  // The window has to go first, because a class cannot be unregistered while a window of it
  // exists.
  if (classRegistered) UnregisterClassA(kHookClass, process.instance);
  hookWindow = nullptr;
  classRegistered = false;
}

}  // namespace qm
