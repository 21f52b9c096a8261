#include "hw/texture/tiled_layout.h"

#include <cstring>

namespace qm {
namespace {

constexpr uint32_t kBandRows = 8;

uint32_t TexelAddr(uint32_t bits, uint32_t pitch, uint32_t x, uint32_t y) {
  switch (bits) {
    case 4: return TexelAddr4(pitch, x, y);
    case 8: return TexelAddr8(pitch, x, y);
    case 16: return TexelAddr16(pitch, x, y);
    default: return TexelAddr32(pitch, x, y);
  }
}

bool IsSplit(const LevelLayout& level) {
  const uint32_t maxHeight = level.compressed ? 32 : level.bits == 8 ? 16 : 8;
  return level.width > level.TileWidth() && level.height <= maxHeight;
}

// A row is cut into pieces as wide as a tile, and `stacked` pieces lie one below the other.
uint32_t SplitOffset(const LevelLayout& level, uint32_t x, uint32_t y) {
  const uint32_t tileWidth = level.TileWidth();
  const uint32_t piece = x / tileWidth;
  const auto offset = [&](uint32_t stacked, uint32_t pitch) {
    return TexelAddr(level.bits, pitch, piece / stacked * tileWidth + x % tileWidth,
                     piece % stacked * level.PlacedHeight() + y);
  };
  if (level.compressed) return offset(8, level.width / 8);
  if (level.bits > 8) return offset(2, level.width);
  return offset(level.ChipCanRead() ? 4 : level.width / tileWidth, tileWidth);
}

// Groups of eight rows stand side by side until they fill the width of a tile.
uint32_t FoldedOffset(const LevelLayout& level, uint32_t x, uint32_t y) {
  const uint32_t pitch = level.PlacedWidth();
  const uint32_t across = y / kBandRows * pitch;
  return TexelAddr(level.bits, pitch, across % level.TileWidth() + x,
                   across / level.TileWidth() * kBandRows + y % kBandRows);
}

}  // namespace

bool LevelLayout::IsStraight() const { return width >= TileWidth() && !IsSplit(*this); }

uint32_t LevelLayout::Offset(uint32_t x, uint32_t y) const {
  if (IsTiny()) return compressed ? 0 : (y * kTinySide + x) * bits / 8;
  if (IsSplit(*this)) return SplitOffset(*this, x, y);
  return IsStraight() ? TexelAddr(bits, width, x, y) : FoldedOffset(*this, x, y);
}

uint32_t TinyLevelOffset(uint32_t bits, uint32_t largerSide) {
  return TexelAddr(bits, kMinLevelSide, largerSide < kTinySide ? kTinySide : 0, largerSide == 1 ? kTinySide : 0);
}

void PlaceTinyLevel(const uint8_t* level, uint32_t bits, uint32_t largerSide, uint8_t* block) {
  uint8_t* place = block + TinyLevelOffset(bits, largerSide);
  const uint32_t rowBytes = kTinySide * bits / 8;
  // A quarter of the block is one run of bytes for small texels, and four half rows for large ones.
  const uint32_t pitch = bits > 8 ? 2 * rowBytes : rowBytes;
  for (uint32_t row = 0; row < kTinySide; ++row) std::memcpy(place + row * pitch, level + row * rowBytes, rowBytes);
}

}  // namespace qm
