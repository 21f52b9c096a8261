// Windows, their classes and their messages.
#pragma once

#include "os/linux/types.h"

using WNDPROC = LRESULT(CALLBACK*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
using WNDENUMPROC = BOOL(CALLBACK*)(HWND window, LPARAM argument);

inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_SETFOCUS = 0x0007;
inline constexpr UINT WM_KILLFOCUS = 0x0008;
// Comes before the change, with `lParam` pointing to a WINDOWPOS that the receiver may still edit;
// WM_WINDOWPOSCHANGED reports the final values.
inline constexpr UINT WM_WINDOWPOSCHANGING = 0x0046;
inline constexpr UINT WM_WINDOWPOSCHANGED = 0x0047;
inline constexpr UINT WM_DISPLAYCHANGE = 0x007E;
inline constexpr UINT WM_NCPAINT = 0x0085;
inline constexpr UINT WM_SYSCOMMAND = 0x0112;
inline constexpr UINT WM_TIMER = 0x0113;
inline constexpr UINT WM_POWERBROADCAST = 0x0218;

// The system uses the low four bits of a WM_SYSCOMMAND `wParam` itself, so mask them off before
// comparing: 0xF142 & 0xFFF0 is 0xF140.
inline constexpr WPARAM SC_SCREENSAVE = 0xF140;
inline constexpr WPARAM SC_MONITORPOWER = 0xF170;
inline constexpr WPARAM PBT_APMSUSPEND = 4;
inline constexpr WPARAM PBT_APMRESUMESUSPEND = 7;

struct WINDOWPOS {
  HWND hwnd, hwndInsertAfter;
  int x, y, cx, cy;
  UINT flags;
};

inline constexpr int COLOR_WINDOW = 5;
inline constexpr DWORD WS_OVERLAPPEDWINDOW = 0x00CF0000;
inline constexpr int CW_USEDEFAULT = INT32_MIN;

struct WNDCLASSEXA {
  UINT cbSize;
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra, cbWndExtra;
  HINSTANCE hInstance;
  HANDLE hIcon, hCursor;
  // A system colour can be given in place of a brush as its number plus one, so COLOR_WINDOW is
  // passed as 6. The added one keeps colour 0 apart from a null brush.
  HBRUSH hbrBackground;
  LPCSTR lpszMenuName, lpszClassName;
  HANDLE hIconSm;
};

QM_OS_CALL ATOM WINAPI RegisterClassExA(const WNDCLASSEXA* windowClass);
QM_OS_CALL BOOL WINAPI UnregisterClassA(LPCSTR className, HINSTANCE instance);
QM_OS_CALL HWND WINAPI CreateWindowExA(DWORD extendedStyle, LPCSTR className, LPCSTR title, DWORD style, int x, int y,
                                       int width, int height, HWND parent, HANDLE menu, HINSTANCE instance,
                                       LPVOID parameter);
QM_OS_CALL BOOL WINAPI DestroyWindow(HWND window);
QM_OS_CALL void WINAPI PostQuitMessage(int exitCode);

// As on 32-bit Windows, the pointer-sized forms are other names for the plain ones.
inline constexpr int GWLP_WNDPROC = -4;
#define GetWindowLongPtrA GetWindowLongA
#define SetWindowLongPtrA SetWindowLongA

QM_OS_CALL LONG_PTR WINAPI GetWindowLongA(HWND window, int index);
// The value is pointer-sized, so the address of a window procedure fits in a 64-bit build too. The
// previous value comes back, and whoever replaces a procedure must keep it to pass messages on
// through CallWindowProcA.
QM_OS_CALL LONG_PTR WINAPI SetWindowLongA(HWND window, int index, LONG_PTR value);
QM_OS_CALL LRESULT WINAPI CallWindowProcA(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
QM_OS_CALL LRESULT WINAPI DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

QM_OS_CALL int WINAPI GetClassNameA(HWND window, LPSTR name, int size);
QM_OS_CALL HWND WINAPI GetParent(HWND window);
QM_OS_CALL HWND WINAPI GetForegroundWindow();
// The walk ends early when `visit` returns FALSE.
QM_OS_CALL BOOL WINAPI EnumDesktopWindows(HANDLE desktop, WNDENUMPROC visit, LPARAM argument);
// The rectangle starts at (0, 0), so its right and bottom are the width and height. ClientToScreen
// gives the place on the screen.
QM_OS_CALL BOOL WINAPI GetClientRect(HWND window, RECT* rect);
QM_OS_CALL BOOL WINAPI ClientToScreen(HWND window, POINT* point);

QM_OS_CALL HDC WINAPI GetDC(HWND window);
QM_OS_CALL int WINAPI ReleaseDC(HWND window, HDC dc);
QM_OS_CALL HWND WINAPI WindowFromDC(HDC dc);
// The right column and the bottom row of the rectangle are not painted.
QM_OS_CALL int WINAPI FillRect(HDC dc, const RECT* rect, HBRUSH brush);
