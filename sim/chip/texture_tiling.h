// Where the chip looks for a texel: the tiles, the placement of a level's rows in them, and the order of the levels.
#pragma once

#include <cstdint>

namespace sim {

struct TexelKind {
  uint32_t bits;
  bool inBlocks;  // compressed in blocks of 4 x 4
};

// The byte offset of the texel at (x, y) of tiles `pitch` texels across. For 4 bits it is that of the texel's block.
uint32_t TiledOffset(uint32_t bits, uint32_t pitch, uint32_t x, uint32_t y);

struct TiledLevel {
  TexelKind kind;
  uint32_t width, height;
  uint32_t start;  // in bytes from the texture's address

  TiledLevel Next() const;

  // From the texture's address to the texel, or to its block.
  uint32_t Offset(uint32_t column, uint32_t row) const;
};

}  // namespace sim
