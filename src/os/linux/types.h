// The basic Win32 types, for the builds that have no Windows headers. In the 32-bit build they match the DLL's.
#pragma once

#include <cstddef>
#include <cstdint>

#include "os/handles.h"

#ifdef __i386__
#define WINAPI __attribute__((stdcall))
#else
#define WINAPI
#endif
#define CALLBACK WINAPI

// Marks what the simulated machine defines and the driver imports.
#define QM_OS_CALL extern "C" __attribute__((visibility("default")))

using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using LONG = int32_t;
using ULONG = uint32_t;
using UINT = unsigned;
using BOOL = int;
using ATOM = WORD;
using COLORREF = DWORD;
using HRESULT = LONG;
using SIZE_T = size_t;
using LONG_PTR = intptr_t;
using ULONG_PTR = uintptr_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using LPVOID = void*;
using LPSTR = char*;
using LPCSTR = const char*;
using PROC = intptr_t(WINAPI*)();

using HANDLE = void*;
using HINSTANCE = struct HINSTANCE__*;
using HMODULE = HINSTANCE;
using HBRUSH = struct HBRUSH__*;

inline constexpr BOOL FALSE = 0;
inline constexpr BOOL TRUE = 1;

struct POINT {
  LONG x, y;
};

struct RECT {
  LONG left, top, right, bottom;
};

struct GUID {
  DWORD Data1;
  WORD Data2, Data3;
  BYTE Data4[8];
};

inline constexpr HRESULT S_OK = 0;
inline constexpr auto E_NOINTERFACE = static_cast<HRESULT>(0x80004002);
inline constexpr auto E_FAIL = static_cast<HRESULT>(0x80004005);
inline constexpr auto E_INVALIDARG = static_cast<HRESULT>(0x80070057);

constexpr WORD LOWORD(ULONG_PTR value) { return static_cast<WORD>(value); }
constexpr WORD HIWORD(ULONG_PTR value) { return static_cast<WORD>(value >> 16); }
