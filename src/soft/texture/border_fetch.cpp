/*
 * Reads single texels from images that are stored with their border, and widens them to four
 * channels. TexelBytes turns a row and a column, with -1 for the first border texel, into an
 * address; each fetch then spreads the bytes found there as its format asks. Colour that is not
 * stored becomes 0 and alpha 255, while an index goes through the texture's palette.
 */
#include "soft/texture/border_fetch.h"

#include "core/texture/tex_obj.h"
#include "hw/texture/texel_convert.h"
#include "hw/texture/texel_format.h"

namespace qm {
namespace {

const uint8_t* TexelBytes(const TexLevel& level, int32_t row, int32_t column) {
  // `width` and `height` count the border. In a level 6 wide, columns run from -1 to 4, and column
  // 9 becomes Clamp(10, 0, 5) = 5, the right border.
  const size_t y = Clamp(row + 1, 0, level.height - 1), x = Clamp(column + 1, 0, level.width - 1);
  return &level.image[(y * level.width + x) * level.sysFormat->texelBytes];
}

}  // namespace

Texel SwTexFetchLuminanceBorder(const TexLevel& level, const TexInEffect&, int32_t row, int32_t column) {
  const uint8_t* t = TexelBytes(level, row, column);
  return {t[0], t[0], t[0], 255};
}

Texel SwTexFetchLumAlphaBorder(const TexLevel& level, const TexInEffect&, int32_t row, int32_t column) {
  const uint8_t* t = TexelBytes(level, row, column);
  return {t[0], t[0], t[0], t[1]};
}

Texel SwTexFetchRgbBorder(const TexLevel& level, const TexInEffect&, int32_t row, int32_t column) {
  const uint8_t* t = TexelBytes(level, row, column);
  return {t[0], t[1], t[2], 255};
}

Texel SwTexFetchRgbaBorder(const TexLevel& level, const TexInEffect&, int32_t row, int32_t column) {
  const uint8_t* t = TexelBytes(level, row, column);
  return {t[0], t[1], t[2], t[3]};
}

Texel SwTexFetchAlphaBorder(const TexLevel& level, const TexInEffect&, int32_t row, int32_t column) {
  const uint8_t* t = TexelBytes(level, row, column);
  return {0, 0, 0, t[0]};
}

Texel SwTexFetchIntensityBorder(const TexLevel& level, const TexInEffect&, int32_t row, int32_t column) {
  const uint8_t* t = TexelBytes(level, row, column);
  return {t[0], t[0], t[0], t[0]};
}

Texel SwTexFetchIndexBorder(const TexLevel& level, const TexInEffect& texture, int32_t row, int32_t column) {
  return TexelExpandCI(*TexelBytes(level, row, column), texture.paletteObject->colorTable);
}

}  // namespace qm
