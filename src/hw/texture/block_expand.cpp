/*
 * Decodes a single texel of a compressed block into an expanded Texel, without keeping state
 * between calls. The DXT1 and DXT3 decoders take the colour from a decoded table and then replace
 * its alpha. The DXT5 decoder interpolates its channels here, through the same routine as its
 * alphas.
 */
#include "hw/texture/block_expand.h"

#include "base/conversions.h"
#include "hw/dxt/dxt.h"
#include "hw/texture/texel_convert.h"

namespace qm {
namespace {

uint32_t ColorCode(const ColorBlock& block, uint32_t index) { return ColorBlock::IndexField(index).Get(block.indices); }

Texel ExpandColor(const ColorBlock& block, uint32_t index, uint32_t alpha) {
  Texel texel = TexelExpandRGBA(DxtDecodeColorBlock(block)[ColorCode(block, index)]);
  texel.a = static_cast<uint8_t>(alpha);
  return texel;
}

// Code 0 is the first end, code 1 the second, and the codes above them divide the way between into `steps` steps.
uint32_t Interpolate(uint32_t first, uint32_t second, uint32_t code, uint32_t steps) {
  if (code < 2) return code == 0 ? first : second;
  // With 3 steps, code 2 weighs the ends 2 to 1 and code 3 weighs them 1 to 2. The division rounds
  // down.
  return (first * (steps + 1 - code) + second * (code - 1)) / steps;
}

uint32_t Dxt5Alpha(const AlphaColorBlock& block, uint32_t index) {
  const uint32_t first = block.EndAlpha(0), second = block.EndAlpha(1), code = block.AlphaCode(index);
  // Ends 200 and 100 with code 2 give (200 * 6 + 100) / 7 = 185. Equal ends fall through to the
  // five-step case, where codes 6 and 7 mean 0 and 255.
  if (first > second) return Interpolate(first, second, code, 7);
  if (code >= 6) return code == 6 ? 0 : 255;
  return Interpolate(first, second, code, 5);
}

}  // namespace

Texel TexelExpandDxt1(const ColorBlock& block, uint32_t index) { return ExpandColor(block, index, 255); }

Texel TexelExpandDxt3(const AlphaColorBlock& block, uint32_t index) {
  return ExpandColor(block.colors, index, static_cast<uint8_t>(block.ExplicitAlpha(index) << 4));
}

Texel TexelExpandDxt5(const AlphaColorBlock& block, uint32_t index) {
  const ColorBlock& colors = block.colors;
  const auto channel = [&](BitField field) {
    return Interpolate(WidenToByte(field.Get(colors.first), field.width),
                       WidenToByte(field.Get(colors.second), field.width), ColorCode(colors, index), 3);
  };
  const auto& [red, green, blue] = kEndpointFields;
  return MakeTexel(channel(red), channel(green), channel(blue), Dxt5Alpha(block, index));
}

}  // namespace qm
