#include "hw/texture/block_expand.h"

#include "hw/dxt/dxt.h"
#include "hw/texture/texel_convert.h"

namespace qm {
namespace {

constexpr int kAlphaHalfBytes = 8;

uint32_t ColorIndex(const uint8_t* colorBlock, uint32_t index) {
  return LoadUnaligned<uint32_t>(colorBlock + 4) >> 2 * index & 3;
}

Texel Expand565(uint16_t word) {
  const uint32_t r = word >> 11, g = word >> 5 & 63, b = word & 31;
  return MakeTexel(r << 3 | r >> 2, g << 2 | g >> 4, b << 3 | b >> 2, 255);
}

// Code 0 is the first end, code 1 the second, and the codes above them divide the way between into `steps` steps.
uint32_t Interpolate(uint32_t first, uint32_t second, uint32_t code, uint32_t steps) {
  if (code < 2) return code == 0 ? first : second;
  return (first * (steps + 1 - code) + second * (code - 1)) / steps;
}

uint32_t Dxt5Alpha(const uint8_t* block, uint32_t index) {
  const uint32_t code = LoadUnaligned<uint64_t>(block) >> (16 + 3 * index) & 7;
  if (block[0] > block[1]) return Interpolate(block[0], block[1], code, 7);
  if (code >= 6) return code == 6 ? 0 : 255;
  return Interpolate(block[0], block[1], code, 5);
}

}  // namespace

Texel TexelExpandDxt1(const uint8_t* block, uint32_t index) {
  Texel texel = TexelExpandRGBA(DxtDecodeColorBlock(block)[ColorIndex(block, index)]);
  texel.a = 255;
  return texel;
}

Texel TexelExpandDxt3(const uint8_t* block, uint32_t index) {
  Texel texel = TexelExpandDxt1(block + kAlphaHalfBytes, index);
  texel.a = static_cast<uint8_t>(LoadUnaligned<uint64_t>(block) >> 4 * index << 4);
  return texel;
}

Texel TexelExpandDxt5(const uint8_t* block, uint32_t index) {
  const uint8_t* colors = block + kAlphaHalfBytes;
  const Texel first = Expand565(LoadUnaligned<uint16_t>(colors));
  const Texel second = Expand565(LoadUnaligned<uint16_t>(colors + 2));
  const uint32_t code = ColorIndex(colors, index);
  return MakeTexel(Interpolate(first.r, second.r, code, 3), Interpolate(first.g, second.g, code, 3),
                   Interpolate(first.b, second.b, code, 3), Dxt5Alpha(block, index));
}

}  // namespace qm
