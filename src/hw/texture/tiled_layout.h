// Where the chip expects each texel of a level: tiles, into which narrow levels are folded and across
// which short ones are split.
#pragma once

#include <cstdint>

#include "base/vector.h"
#include "hw/dxt/block_format.h"
#include "wire/aperture.h"

namespace qm {

inline constexpr uint32_t kMinLevelSide = 8;  // a narrower or lower level is repeated to this
inline constexpr uint32_t kTinySide = 4;      // levels up to this size share the chain's last block of 8 x 8

// The byte offset of texel (x, y) at a row pitch in texels.

// Tiles of 32 x 16, made of blocks of 8 x 8.
constexpr uint32_t TexelAddr32(uint32_t pitch, uint32_t x, uint32_t y) {
  const uint32_t tile = y / 16 * ((pitch + 31) / 32) + x / 32;
  return tile * kTileBytes + 4 * (x % 8 + 8 * (y % 8) + 64 * (x / 8 % 4) + 256 * (y / 8 % 2));
}

// Tiles of 64 x 16, made of blocks of 8 x 8.
constexpr uint32_t TexelAddr16(uint32_t pitch, uint32_t x, uint32_t y) {
  const uint32_t tile = y / 16 * ((pitch + 63) / 64) + x / 64;
  return tile * kTileBytes + 2 * (x % 8 + 8 * (y % 8) + 64 * (x / 8 % 8) + 512 * (y / 8 % 2));
}

// Tiles of 64 x 32, made of blocks of 4 x 8. Also serves the 16-byte compressed blocks.
constexpr uint32_t TexelAddr8(uint32_t pitch, uint32_t x, uint32_t y) {
  const uint32_t tile = y / 32 * ((pitch + 63) / 64) + x / 64;
  return tile * kTileBytes + x % 4 + 4 * (y % 8) + 32 * (x / 4 % 16) + 512 * (y / 8 % 4);
}

// Tiles of 64 x 64. Gives the 8-byte compressed block that holds the texel.
constexpr uint32_t TexelAddr4(uint32_t pitch, uint32_t x, uint32_t y) {
  const uint32_t tile = y / 64 * ((pitch + 63) / 64) + x / 64;
  return tile * kTileBytes + 8 * (y / 4 % 2 + 2 * (x / 4 % 16) + 32 * (y / 8 % 8));
}

// The placement of one level, whose sides are powers of two.
struct LevelLayout {
  constexpr bool IsTiny() const { return width <= kTinySide && height <= kTinySide; }
  constexpr uint32_t TileWidth() const { return bits == 32 ? 32 : 64; }

  // The level's size once it is repeated to the chip's minimum.
  constexpr uint32_t PlacedWidth() const { return Max(width, IsTiny() ? kTinySide : kMinLevelSide); }
  constexpr uint32_t PlacedHeight() const { return Max(height, IsTiny() ? kTinySide : kMinLevelSide); }
  constexpr uint32_t Bytes() const { return PlacedWidth() * PlacedHeight() * bits / 8; }

  // Whether the chip finds texel (x, y) at the plain tiled address.
  bool IsStraight() const;

  // Long levels of 16 rows of 8-bit texels overlap themselves in the chip's layout. They get a placement of their
  // own, which only the processor can read.
  constexpr bool ChipCanRead() const { return compressed || bits != 8 || height != 16 || width < 512; }

  // Where texel (x, y) of the repeated level lies in its Bytes(). Always Offset(x, 0) + Offset(0, y).
  uint32_t Offset(uint32_t x, uint32_t y) const;

  uint32_t bits;  // of a texel: 4, 8, 16 or 32
  bool compressed;
  uint32_t width, height;
};

// The 8 x 8 block that ends a chain. Its levels with a larger side of 4, 2 and 1 lie at (0, 0), (4, 0) and (4, 4).
constexpr uint32_t TinyBlockBytes(uint32_t bits) { return kMinLevelSide * kMinLevelSide * bits / 8; }

// Copies the Bytes() of a tiny level to the place of the level with that larger side.
void PlaceTinyLevel(const uint8_t* level, uint32_t bits, uint32_t largerSide, uint8_t* block);

// Where that place begins.
uint32_t TinyLevelOffset(uint32_t bits, uint32_t largerSide);

}  // namespace qm
