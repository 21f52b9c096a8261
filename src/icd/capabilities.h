// The bits of the process's feature flags, of a drawable's flags, and of a context's capability word, which merges
// the two.
#pragma once

#include <cstdint>

#include "base/flags.h"

namespace qm {

enum class Capability : uint32_t {
  // Registry options.
  kVerticalSync = 0x1,
  kDither = 0x2,
  kTripleBuffer = 0x4,
  kFastClear = 0x8,
  kDepth24 = 0x10,  // with kFlipMode: the chip's 24-bit depth layout for formats without stencil
  kTableFog = 0x20,
  kVertexFog = 0x40,
  kTextures16Bit = 0x80,
  kTextures32Bit = 0x100,
  kSingleTexture = 0x1000,
  kAntialiasOn = 0x100000,
  kAntialiasOff = 0x200000,
  kFlipAllowed = 0x400000,  // in the feature flags only; elsewhere the bit is kFlipMode
  kBufferRegions = 0x800000,

  // The drawable.
  kSuspended = 0x200,
  kScreenSaverOff = 0x400,
  kExclusiveCreated = 0x800,
  kFlipMode = 0x400000,  // full screen and double-buffered: the chip owns the whole surface
  kFullScreen = 0x1000000,
  kSpecialWindow = 0x2000000,
  kFocusLost = 0x4000000,
  kBadDepth = 0x8000000,  // the display has neither 16 nor 32 bits: no access to the card
  kFlipBuffers = 0x10000000,

  // The processor.
  kCmov = 0x20000000,
  k3DNow = 0x40000000,
  kSse = 0x80000000,
};
QM_FLAG_ENUM(Capability)

using Capabilities = Flags<Capability>;

inline constexpr Capabilities kDrawableCapabilities =
    Capability::kSuspended | Capability::kScreenSaverOff | Capability::kExclusiveCreated | Capability::kFlipMode |
    Capability::kFullScreen | Capability::kSpecialWindow | Capability::kFocusLost | Capability::kBadDepth |
    Capability::kFlipBuffers;

}  // namespace qm
