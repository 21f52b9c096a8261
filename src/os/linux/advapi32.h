// Reading the registry.
#pragma once

#include "os/linux/types.h"

using HKEY = struct HKEY__*;
// A macro, because a cast from integer to pointer is not allowed in a constexpr.
#define HKEY_CURRENT_CONFIG reinterpret_cast<HKEY>(ULONG_PTR{0x80000005})

inline constexpr DWORD KEY_READ = 0x20019;
inline constexpr DWORD REG_SZ = 1;
inline constexpr LONG ERROR_SUCCESS = 0;
inline constexpr LONG ERROR_FILE_NOT_FOUND = 2;
inline constexpr LONG ERROR_MORE_DATA = 234;

QM_OS_CALL LONG WINAPI RegOpenKeyExA(HKEY parent, LPCSTR path, DWORD options, DWORD access, HKEY* key);
// On entry `size` holds the room in `data`, on return the bytes of the value; too little room
// gives ERROR_MORE_DATA.
QM_OS_CALL LONG WINAPI RegQueryValueExA(HKEY key, LPCSTR name, DWORD* reserved, DWORD* type, BYTE* data, DWORD* size);
QM_OS_CALL LONG WINAPI RegCloseKey(HKEY key);
