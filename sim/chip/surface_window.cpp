/*
 * Gives access to the pixels of a surface from a tile address within it. The constructor checks
 * address and pitch against the live surface and finds the tile's place in the host's plain rows.
 * Read and Write go through Address, which faults on pixels outside the part right of and below
 * that tile.
 */
#include "sim/chip/surface_window.h"

#include <cstring>
#include <string>

#include "sim/chip/fault.h"
#include "wire/aperture.h"

namespace sim {

SurfaceWindow::SurfaceWindow(ChipBus& bus, const char* name, uint32_t cardOffset, uint32_t pitchBytes, bool is32Bit)
    : name_(name), bytesPerPixel_(is32Bit ? 4 : 2) {
  const std::optional<ChipSurface> surface = bus.FindSurface(cardOffset);
  if (!surface || (cardOffset - surface->cardOffset) % qm::kTileBytes != 0) {
    throw ChipFault(std::string("the ") + name + " address " + HexWord(cardOffset) + " is no tile of a live surface");
  }
  if (pitchBytes != surface->pitchBytes) {
    throw ChipFault(std::string("the ") + name + " pitch is " + std::to_string(pitchBytes) + " bytes, its surface's " +
                    std::to_string(surface->pitchBytes));
  }
  // Tiles count row by row: with 4 across, tile 6 is in the second row of tiles, two from the
  // left.
  const uint32_t tile = (cardOffset - surface->cardOffset) / qm::kTileBytes;
  const uint32_t tilesAcross = pitchBytes / qm::kTileRowBytes;
  const uint32_t leftBytes = tile % tilesAcross * qm::kTileRowBytes;
  const uint32_t top = tile / tilesAcross * qm::kTileRows;
  stride_ = surface->hostStride;
  origin_ = surface->pixels + top * stride_ + leftBytes;
  width_ = (pitchBytes - leftBytes) / bytesPerPixel_;
  // A tile past the last row gets height 0, where the unsigned subtraction would wrap.
  height_ = top < surface->rows ? surface->rows - top : 0;
}

std::byte* SurfaceWindow::Address(uint32_t x, uint32_t y) const {
  if (x >= width_ || y >= height_) {
    throw ChipFault("pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") lies outside the " + name_ +
                    " surface, which has " + std::to_string(width_) + " x " + std::to_string(height_) +
                    " from its address");
  }
  return origin_ + y * stride_ + x * bytesPerPixel_;
}

uint32_t SurfaceWindow::Read(uint32_t x, uint32_t y) const {
  // A 16-bit read fills only two of the four bytes, so the rest must start at zero.
  uint32_t value = 0;
  std::memcpy(&value, Address(x, y), bytesPerPixel_);
  return value;
}

void SurfaceWindow::Write(uint32_t x, uint32_t y, uint32_t value) const {
  std::memcpy(Address(x, y), &value, bytesPerPixel_);
}

}  // namespace sim
