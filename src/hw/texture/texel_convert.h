// The chip's texel layouts: making a card texel from component bytes, and expanding it to bytes again.
#pragma once

#include <cstdint>
#include <cstring>

#include "base/conversions.h"
#include "core/texture/color_table_state.h"
#include "core/texture/texel.h"

namespace qm {

constexpr uint16_t Argb4444(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
  return static_cast<uint16_t>(a >> 4 << 12 | r >> 4 << 8 | g >> 4 << 4 | b >> 4);
}

constexpr uint16_t Argb1555(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
  return static_cast<uint16_t>(a >> 7 << 15 | r >> 3 << 10 | g >> 3 << 5 | b >> 3);
}

template <class T>
T LoadUnaligned(const uint8_t* bytes) {
  T value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

// Between A8R8G8B8 and the word that the bytes R, G, B, A make.
constexpr uint32_t SwapRedBlue(uint32_t word) {
  return (word & 0xFF00FF00) | (word >> 16 & 0xFF) | (word & 0xFF) << 16;
}

// Converters. An RGBX source has a fourth byte that is ignored.

inline uint8_t TexelConvCopy8(const uint8_t* s) { return s[0]; }
inline uint8_t TexelConvLA8To44(const uint8_t* s) { return static_cast<uint8_t>((s[1] & 0xF0) | s[0] >> 4); }

inline uint16_t TexelConvL8To1555(const uint8_t* s) { return Argb1555(255, s[0], s[0], s[0]); }
inline uint16_t TexelConvRGB8To1555(const uint8_t* s) { return Argb1555(255, s[0], s[1], s[2]); }
inline uint16_t TexelConvRGBX8To1555(const uint8_t* s) { return TexelConvRGB8To1555(s); }
inline uint16_t TexelConvRGBA8To1555(const uint8_t* s) { return Argb1555(s[3], s[0], s[1], s[2]); }

inline uint16_t TexelConvA8To4444(const uint8_t* s) { return Argb4444(s[0], 255, 255, 255); }
inline uint16_t TexelConvI8To4444(const uint8_t* s) { return Argb4444(s[0], s[0], s[0], s[0]); }
inline uint16_t TexelConvLA8To4444(const uint8_t* s) { return Argb4444(s[1], s[0], s[0], s[0]); }
inline uint16_t TexelConvRGB8To4444(const uint8_t* s) { return Argb4444(255, s[0], s[1], s[2]); }
inline uint16_t TexelConvRGBX8To4444(const uint8_t* s) { return TexelConvRGB8To4444(s); }
inline uint16_t TexelConvRGBA8To4444(const uint8_t* s) { return Argb4444(s[3], s[0], s[1], s[2]); }

inline uint32_t TexelConvA8To8888(const uint8_t* s) { return ArgbWord(s[0], 255, 255, 255); }
inline uint32_t TexelConvI8To8888(const uint8_t* s) { return ArgbWord(s[0], s[0], s[0], s[0]); }
inline uint32_t TexelConvLA8To8888(const uint8_t* s) { return ArgbWord(s[1], s[0], s[0], s[0]); }
inline uint32_t TexelConvRGB8To8888(const uint8_t* s) { return ArgbWord(255, s[0], s[1], s[2]); }
inline uint32_t TexelConvRGBA8To8888(const uint8_t* s) { return SwapRedBlue(LoadUnaligned<uint32_t>(s)); }
inline uint32_t TexelConvRGBX8To8888(const uint8_t* s) { return TexelConvRGBA8To8888(s) | ArgbWord(255, 0, 0, 0); }

// Expanders. Card texels hold luminance and intensity in every channel that they stand for, and full alpha where the
// format has none, so one expander serves all base formats of a layout.

constexpr Texel MakeTexel(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  return __builtin_bit_cast(Texel, r | g << 8 | b << 16 | a << 24);
}

constexpr uint32_t Nibble(uint32_t word, int index) { return (word >> 4 * index & 0xF) * 17; }

constexpr Texel TexelExpandL(uint8_t l) { return MakeTexel(l, l, l, 255); }
constexpr Texel TexelExpandLA44(uint8_t t) { return MakeTexel(Nibble(t, 0), Nibble(t, 0), Nibble(t, 0), Nibble(t, 1)); }
constexpr Texel TexelExpandA8(uint8_t a) { return MakeTexel(0, 0, 0, a); }
constexpr Texel TexelExpandA4444(uint16_t t) { return MakeTexel(0, 0, 0, Nibble(t, 3)); }
constexpr Texel TexelExpandA32(uint32_t t) { return MakeTexel(0, 0, 0, t >> 24); }
constexpr Texel TexelExpandRGBA(uint32_t t) { return __builtin_bit_cast(Texel, SwapRedBlue(t)); }

constexpr Texel TexelExpandRGBA4444(uint16_t t) {
  const uint32_t nibbles = (t >> 8 & 0xFu) | (t & 0xF0u) << 4 | (t & 0xFu) << 16 | (t & 0xF000u) << 12;
  return __builtin_bit_cast(Texel, nibbles * 17);
}

constexpr Texel TexelExpandRGBA1555(uint16_t t) {
  const auto field = [t](int shift) { return (t >> shift & 31u) * 255 / 31; };
  return MakeTexel(field(10), field(5), field(0), t >> 15 ? 255 : 0);
}

// Through the card entries of a defined palette.
inline Texel TexelExpandCI(uint8_t index, const ColorTable& palette) {
  const uint16_t entry = palette.cardEntries[index];
  if (palette.format->cardFormat == CardFormat::kIndex4444) return TexelExpandRGBA4444(entry);
  const auto field = [entry](unsigned shift) { return WidenToByte(BitField{shift, 5}.Get(entry), 5); };
  return MakeTexel(field(10), field(5), field(0), entry >> 15 ? 255 : 0);
}

}  // namespace qm
