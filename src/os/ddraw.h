// The DirectDraw interfaces and records that the driver uses.
#pragma once

#include "os/win32.h"

#ifdef _WIN32
#include <ddraw.h>
#else
#include "os/linux/ddraw.h"
#endif

namespace qm {

// Spelled out, so that the DLL needs no library of interface identifiers.
inline constexpr GUID kIidDirectDraw2{0xB3A6F3E0, 0x2B43, 0x11CF, {0xA2, 0xDE, 0x00, 0xAA, 0x00, 0xB9, 0x33, 0x56}};

static_assert(sizeof(void*) != 4 || (sizeof(DDSURFACEDESC) == 108 && sizeof(DDBLTFX) == 100));
static_assert(sizeof(DDPIXELFORMAT) == 32);

}  // namespace qm
