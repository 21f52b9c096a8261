/*
 * Decodes one texel of card memory into a Shade. KindOfFormat gives the size and block shape by
 * which the sampler finds the bytes, and DecodeTexel then unpacks them by format: narrow fields
 * are widened to 8 bits, and palette indices are looked up first. Nothing is kept between calls,
 * so a compressed block is unpacked anew for each texel read from it.
 */
#include "sim/chip/texel_decoder.h"

#include <cstring>
#include <string>

#include "sim/chip/fault.h"

namespace sim {
namespace {

using Bytes = std::span<const std::byte>;
using qm::CardFormat;

template <class T>
T Load(Bytes bytes, size_t offset = 0) {
  T value;
  std::memcpy(&value, &bytes[offset], sizeof value);
  return value;
}

// Fills the low bits with the field's own top bits, so 0 stays 0 and the maximum becomes 255: a
// 5-bit 16 gives 128 | 4 = 132. The width must be 4 to 8, or a shift count goes negative.
uint32_t Replicate(uint32_t value, unsigned bits) { return value << (8 - bits) | value >> (2 * bits - 8); }
uint32_t Nibble(uint64_t word, unsigned index) { return Replicate(word >> 4 * index & 0xf, 4); }

Shade From4444(uint32_t word) {
  return Shade::FromBytes(Nibble(word, 2), Nibble(word, 1), Nibble(word, 0), Nibble(word, 3));
}

// The caller passes the widening because the two 1555 formats round differently: a field of 4
// becomes 33 by replication in a palette entry, but 4 * 255 / 31 = 32 in a direct texel.
template <class Widen>
Shade From1555(uint32_t word, Widen widen) {
  return Shade::FromBytes(widen(word >> 10 & 31), widen(word >> 5 & 31), widen(word & 31), (word >> 15) * 255);
}

Shade FromGrey(uint32_t luminance, uint32_t alpha) { return Shade::FromBytes(luminance, luminance, luminance, alpha); }

Shade FromColorBlock(Bytes block, unsigned texel, uint32_t alpha) {
  const uint32_t first = Load<uint16_t>(block), second = Load<uint16_t>(block, 2);
  const uint32_t selector = Load<uint32_t>(block, 4) >> 2 * texel & 3;
  const auto channel = [&](qm::BitField field) -> uint32_t {
    const uint32_t a = Replicate(field.Get(first), field.width), b = Replicate(field.Get(second), field.width);
    if (selector < 2) return selector == 0 ? a : b;
    // The order of the two whole 16-bit words, not of their channels, selects the mode. With a =
    // 255 and b = 0, selectors 2 and 3 give 170 and 85 here, but 127 and 0 in the other mode.
    if (first > second) return ((selector == 2 ? 2 * a + b : a + 2 * b) + 1) / 3;
    return selector == 2 ? (a + b) / 2 : 0;
  };
  return Shade::FromBytes(channel({11, 5}), channel({5, 6}), channel({0, 5}), alpha);
}

}  // namespace

TexelKind KindOfFormat(CardFormat format) {
  switch (format) {
    case CardFormat::kBlockRgb:
    case CardFormat::kBlockLuminance: return {4, true};
    case CardFormat::kBlockRgba:
    case CardFormat::kBlockRgbaAlternate:
    case CardFormat::kBlockLuminanceAlpha: return {8, true};
    case CardFormat::kIndex1555:
    case CardFormat::kIndex4444:
    case CardFormat::kLuminance8:
    case CardFormat::kAlphaLuminance44:
    case CardFormat::kAlpha8: return {8, false};
    case CardFormat::kArgb1555:
    case CardFormat::kArgb4444: return {16, false};
    case CardFormat::kArgb8888: return {32, false};
  }
  throw ChipFault("there is no texel format " + std::to_string(static_cast<int>(format)));
}

bool IsPaletted(CardFormat format) { return format == CardFormat::kIndex1555 || format == CardFormat::kIndex4444; }

Shade DecodeTexel(CardFormat format, Bytes bytes, uint32_t column, uint32_t row, Bytes palette) {
  const unsigned inBlock = row % 4 * 4 + column % 4;
  const uint32_t byte = Load<uint8_t>(bytes);
  switch (format) {
    case CardFormat::kBlockRgb:
    case CardFormat::kBlockLuminance: return FromColorBlock(bytes, inBlock, 255);
    case CardFormat::kBlockRgba:
    case CardFormat::kBlockRgbaAlternate:
    case CardFormat::kBlockLuminanceAlpha:
      // Sixteen 4-bit alphas fill the first 8 bytes, and the colour block follows them.
      return FromColorBlock(bytes.subspan(8), inBlock, Nibble(Load<uint64_t>(bytes), inBlock));
    case CardFormat::kIndex1555:
      return From1555(Load<uint16_t>(palette, 2 * byte), [](uint32_t field) { return Replicate(field, 5); });
    case CardFormat::kIndex4444: return From4444(Load<uint16_t>(palette, 2 * byte));
    case CardFormat::kLuminance8: return FromGrey(byte, 255);
    case CardFormat::kAlphaLuminance44: return FromGrey(Nibble(byte, 0), Nibble(byte, 1));
    case CardFormat::kAlpha8: return FromGrey(255, byte);
    case CardFormat::kArgb1555: return From1555(Load<uint16_t>(bytes), [](uint32_t field) { return field * 255 / 31; });
    case CardFormat::kArgb4444: return From4444(Load<uint16_t>(bytes));
    case CardFormat::kArgb8888: break;
  }
  return Shade::FromArgb(Load<uint32_t>(bytes));
}

}  // namespace sim
