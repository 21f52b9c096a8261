// The Win32 calls and records that the driver uses: the toolchain's own headers on Windows, and elsewhere our
// declarations of the same names, which the simulated machine defines. DWORD and LONG are 32 bits wide in every build,
// but they are `long` only on Windows: do not mix pointers to them with pointers to the fixed-width integers.
#pragma once

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include "os/linux/advapi32.h"
#include "os/linux/gdi32.h"
#include "os/linux/kernel32.h"
#include "os/linux/user32.h"
#endif
