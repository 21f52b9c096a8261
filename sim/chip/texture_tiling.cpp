#include "sim/chip/texture_tiling.h"

#include <algorithm>

#include "wire/aperture.h"

namespace sim {
namespace {

using qm::kTileBytes;

constexpr uint32_t kMinimumSide = 8;
constexpr uint32_t kTinySide = 4;

uint32_t TileWidth(uint32_t bits) { return bits == 32 ? 32 : 64; }

struct Place {
  uint32_t pitch, x, y;
};

bool IsTiny(const TiledLevel& level) { return level.width <= kTinySide && level.height <= kTinySide; }

// The three smallest levels share one block of 8 x 8.
Place PlaceTiny(const TiledLevel& level, uint32_t column, uint32_t row) {
  const uint32_t side = std::max(level.width, level.height);
  return {kMinimumSide, column + (side < kTinySide ? kTinySide : 0), row + (side == 1 ? kTinySide : 0)};
}

// A wide and short level is cut into pieces one tile wide, which are stacked so many at a time.
Place PlaceSplit(uint32_t pitch, uint32_t tileWidth, uint32_t stack, uint32_t band, uint32_t column, uint32_t row) {
  const uint32_t piece = column / tileWidth;
  return {pitch, piece / stack * tileWidth + column % tileWidth, piece % stack * band + row};
}

// A narrow level is cut into groups of eight rows, which stand side by side across a tile.
Place PlaceFolded(uint32_t pitch, uint32_t tileWidth, uint32_t column, uint32_t row) {
  const uint32_t group = row / kMinimumSide;
  const uint32_t groupsAcross = tileWidth / pitch;
  return {pitch, group % groupsAcross * pitch + column, group / groupsAcross * kMinimumSide + row % kMinimumSide};
}

Place PlaceTexel(const TiledLevel& level, uint32_t column, uint32_t row) {
  if (IsTiny(level)) return PlaceTiny(level, column, row);
  const uint32_t tileWidth = TileWidth(level.kind.bits);
  const uint32_t pitch = std::max(level.width, kMinimumSide);
  const uint32_t band = std::max(level.height, kMinimumSide);
  if (pitch <= tileWidth) return PlaceFolded(pitch, tileWidth, column, row);
  if (level.kind.inBlocks) {
    if (band <= 32) return PlaceSplit(pitch / 8, tileWidth, 8, band, column, row);
  } else if (level.kind.bits == 8) {
    if (band <= 16) return PlaceSplit(tileWidth, tileWidth, 4, band, column, row);
  } else if (band == 8) {
    return PlaceSplit(pitch, tileWidth, 2, band, column, row);
  }
  return {pitch, column, row};
}

}  // namespace

uint32_t TiledOffset(uint32_t bits, uint32_t pitch, uint32_t x, uint32_t y) {
  const uint32_t tileWidth = TileWidth(bits);
  const uint32_t tileHeight = kTileBytes * 8 / bits / tileWidth;
  const uint32_t tile = y / tileHeight * ((pitch + tileWidth - 1) / tileWidth) + x / tileWidth;
  x %= tileWidth;
  y %= tileHeight;

  // A tile is a grid of cells eight rows high, and a cell is stored row by row.
  const uint32_t cellWidth = bits >= 16 ? 8 : 4;
  const uint32_t cell = y / 8 * (tileWidth / cellWidth) + x / cellWidth;
  const uint32_t inCell = bits == 4 ? y % 8 / 4 * 16 : y % 8 * cellWidth + x % cellWidth;
  return tile * kTileBytes + (cell * cellWidth * 8 + inCell) * bits / 8;
}

TiledLevel TiledLevel::Next() const {
  const uint32_t bytes =
      IsTiny(*this) ? 0 : std::max(width, kMinimumSide) * std::max(height, kMinimumSide) * kind.bits / 8;
  return {kind, std::max(width / 2, 1u), std::max(height / 2, 1u), start + bytes};
}

uint32_t TiledLevel::Offset(uint32_t column, uint32_t row) const {
  const uint32_t unit = kind.inBlocks ? 4 : 1;
  const Place place = PlaceTexel(*this, column - column % unit, row - row % unit);
  return start + TiledOffset(kind.bits, place.pitch, place.x, place.y);
}

}  // namespace sim
