// The palette that every texture object carries for colour-index images.
#pragma once

#include <array>
#include <cstdint>

#include "api/gl_enums.h"
#include "api/gl_types.h"
#include "base/owned.h"
#include "core/texture/texel.h"
#include "wire/registers.h"

namespace qm {

// What follows from a table's internal format.
struct PaletteFormat {
  GLenum baseFormat;
  ComponentSizes sizes;
  uint8_t components;
  CardFormat cardFormat;                      // kIndex1555 or kIndex4444
  uint16_t (*convert)(const uint8_t* entry);  // to a card entry
};

struct ColorTable {
  GLenum internalFormat = GL_RGBA;        // as the application gave it; 0 in a proxy that was too large
  int32_t width = 0;                      // entries
  const PaletteFormat* format = nullptr;  // null while the table is undefined
  OwnedArray<uint8_t> entries;            // one byte for each component of the base format; never shrinks

  // The first entries as the chip and the software sampler read them; zero beyond the table's width.
  std::array<uint16_t, kCardPaletteEntries> cardEntries{};
};

}  // namespace qm
