// Mapping integer colours and normals to floats, and narrow channels to bytes.
#pragma once

namespace qm {

inline constexpr float kOneOver127 = 1.0f / 127;
inline constexpr float kOneOver255 = 1.0f / 255;
inline constexpr float kOneOver32767 = 1.0f / 32767;
inline constexpr float kOneOver65535 = 1.0f / 65535;
inline constexpr float kOneOver2To31 = 0x1p-31f;
inline constexpr float kOneOver2To32 = 0x1p-32f;

// Repeats a channel's highest bits below it. For 4 to 8 bits.
template <class Integer>
constexpr Integer WidenToByte(Integer value, unsigned bits) {
  return value << (8 - bits) | value >> (2 * bits - 8);
}

struct ByteToFloatTable {
  float values[256];

  constexpr ByteToFloatTable() : values() {
    for (int i = 0; i < 256; ++i) values[i] = static_cast<float>(i) * kOneOver255;
  }
  [[gnu::always_inline]] constexpr float operator[](unsigned char byte) const { return values[byte]; }
};

inline constexpr ByteToFloatTable kByteToFloat;

}  // namespace qm
