// The batch's colour words, A8R8G8B8 as the chip takes them, and the ways to and from floats.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "base/rounding.h"
#include "base/vector.h"
#include "wire/registers.h"

namespace qm {

inline constexpr uint32_t kArgbBits = ArgbWord(255, 255, 255, 255);
inline constexpr uint32_t kRgbBits = ArgbWord(0, 255, 255, 255);

// The alpha of a specular word is its vertex's fog factor.
constexpr uint32_t FogByteOf(uint32_t specular) { return specular >> 24; }
constexpr uint32_t WithFogByte(uint32_t specular, uint32_t fog) {
  return ArgbWord(fog, 0, 0, 0) | (specular & kRgbBits);
}

// Channels from 0 to 255.
constexpr Color UnpackArgb(uint32_t argb) {
  const auto channel = [=](int shift) { return static_cast<float>(static_cast<uint8_t>(argb >> shift)); };
  return {channel(16), channel(8), channel(0), channel(24)};
}

inline uint32_t ArgbOfRgbaBytes(const uint8_t* rgba) {
  uint32_t abgr;
  std::memcpy(&abgr, rgba, sizeof abgr);
  return std::rotr(__builtin_bswap32(abgr), 8);
}

// Clamps to [0, 1] and rounds to nearest; NaN gives 0.
inline uint32_t UnitToByte(float value) { return static_cast<uint32_t>(RoundToInt(Clamp(value, 0.0f, 1.0f) * 255.0f)); }

// From channels of 0 to 1.
inline uint32_t ColorToHardware(const Color& color) {
  return ArgbWord(UnitToByte(color.a), UnitToByte(color.r), UnitToByte(color.g), UnitToByte(color.b));
}

}  // namespace qm
