/*
 * Recognises the running program by its file name and windows by their class names, against short
 * fixed lists. The desktop search runs the single-window test on one top-level window after
 * another until one matches.
 */
#include "icd/name_lists.h"

#include <algorithm>
#include <cstring>

#include "os/win32.h"

namespace qm {
namespace {

constexpr const char* kApplicationList[] = {"KORVDEMO.EXE"};

// In the form that IcdEncodeName gives.
constexpr const char* kSpecialWindowClasses[] = {"korvanescreensaver", "korvanemodeswitch", "korvanevideoplayer"};

// Changes ASCII capitals in place and leaves other bytes alone, so the result does not depend on
// the locale.
void IcdEncodeName(char* name) {
  for (; *name; ++name)
    if (*name >= 'A' && *name <= 'Z') *name += 'a' - 'A';
}

BOOL CALLBACK IcdEnumWindowsProc(HWND window, LPARAM result) {
  bool& found = *reinterpret_cast<bool*>(result);
  found = IcdIsSpecialWindow(window);
  // Returning FALSE ends the enumeration, so a match cannot be overwritten by the next window.
  return !found;
}

}  // namespace

bool IcdApplicationIsListed() {
  constexpr DWORD kPathBytes = 1024;
  // The extra zero byte keeps the path terminated even when it fills all 1024 bytes.
  char path[kPathBytes + 1] = {};
  if (GetModuleFileNameA(nullptr, path, kPathBytes) == 0) return false;
  const char* separator = std::strrchr(path, '\\');
  return separator &&
         std::ranges::any_of(kApplicationList, [&](const char* name) { return lstrcmpiA(separator + 1, name) == 0; });
}

bool IcdIsSpecialWindow(HWND window) {
  char name[256] = {};
  if (!window || GetClassNameA(window, name, sizeof name) == 0) return false;
  IcdEncodeName(name);
  // The comparison covers the length of the window's class name, so the start of a listed name counts too.
  const size_t length = std::strlen(name);
  return std::ranges::any_of(kSpecialWindowClasses,
                             [&](const char* special) { return std::strncmp(name, special, length) == 0; });
}

bool IcdSpecialWindowPresent() {
  bool found = false;
  // The return value is no use here, since it is also FALSE when the callback stops at a match;
  // `found` carries the answer.
  EnumDesktopWindows(nullptr, IcdEnumWindowsProc, reinterpret_cast<LPARAM>(&found));
  Sleep(0);
  return found;
}

bool IcdWindowClassIs(HWND window, const char* className) {
  char name[32] = {};
  GetClassNameA(window, name, sizeof name);
  return std::strcmp(name, className) == 0;
}

}  // namespace qm
