/*
 * Picks the format of a colour table and turns the table's entries into 16-bit card entries. The
 * chosen format carries the converter that a later load runs on every entry, so a table needs its
 * format before it is loaded. The new entries go out as packets if they can; otherwise the palette
 * is marked stale.
 */
#include "hw/texture/palette.h"

#include "core/command.h"
#include "core/texture/texture.h"
#include "hw/texture/download.h"
#include "hw/texture/texel_convert.h"

namespace qm {
namespace {

struct PaletteRow {
  GLenum firstSized, lastSized;
  PaletteFormat format;
};

using enum CardFormat;
// Formats whose alpha is constant use 1555 and keep five bits of each colour. Intensity needs 4444
// because it also stands for alpha.
constexpr PaletteRow kPaletteFormats[] = {
    {GL_ALPHA4, GL_ALPHA16, {GL_ALPHA, {0, 0, 0, 8, 0, 0}, 1, kIndex4444, TexelConvA8To4444}},
    {GL_RGB4, GL_RGB16, {GL_RGB, {8, 8, 8, 0, 0, 0}, 3, kIndex1555, TexelConvRGB8To1555}},
    {GL_RGBA2, GL_RGBA16, {GL_RGBA, {8, 8, 8, 8, 0, 0}, 4, kIndex4444, TexelConvRGBA8To4444}},
    {GL_LUMINANCE4, GL_LUMINANCE16, {GL_LUMINANCE, {0, 0, 0, 0, 8, 0}, 1, kIndex1555, TexelConvL8To1555}},
    {GL_LUMINANCE4_ALPHA4,
     GL_LUMINANCE16_ALPHA16,
     {GL_LUMINANCE_ALPHA, {0, 0, 0, 8, 8, 0}, 2, kIndex4444, TexelConvLA8To4444}},
    {GL_INTENSITY4, GL_INTENSITY16, {GL_INTENSITY, {0, 0, 0, 0, 0, 8}, 1, kIndex4444, TexelConvI8To4444}},
};

}  // namespace

const PaletteFormat* TexHwChoosePaletteFormat(GLenum internalFormat) {
  // The value of this format lies outside the range from GL_RGB4 to GL_RGB16.
  if (internalFormat == GL_R3_G3_B2) internalFormat = GL_RGB;
  for (const auto& [firstSized, lastSized, format] : kPaletteFormats) {
    if (internalFormat == format.baseFormat || IsInRange(internalFormat, firstSized, lastSized)) return &format;
  }
  return nullptr;
}

void TexHwLoadPalette(GLContext& ctx, TexObj& texture) {
  ColorTable& table = texture.colorTable;
  // Clears what a shorter new table would leave behind: with 16 entries, 16 to 255 become zero.
  table.cardEntries = {};
  for (int32_t i = 0; i < Min<int32_t>(table.width, kCardPaletteEntries); ++i) {
    table.cardEntries[i] = table.format->convert(&table.entries[i * table.format->components]);
  }
  if (!TexDlWritePalette(ctx, texture)) {
    ctx.procs.flush(ctx);
    texture.card.paletteResidency = Residency::kStale;
  }
  // The table may have become usable, or changed its format.
  TexObjMarkUsers(ctx, texture);
}

}  // namespace qm
