// A copy of some pixels, to be looked at.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sim/config.h"

namespace sim {

struct Image {
  int width = 0, height = 0;
  int bits = 32;          // 16 is 5-6-5; 24 and 32 have red in bits 16-23, and 32 has alpha above it
  bool bottomUp = false;  // whether y counts upwards, as in GL, or downwards, as on the screen
  std::vector<uint32_t> pixels{};

  // The pixel as it is stored.
  uint32_t Raw(int x, int y) const;

  // The colour as 0xRRGGBB. Short channels repeat their top bits, so a 16-bit red is 0xFF0000.
  uint32_t At(int x, int y) const;

  // How many pixels have this 0xRRGGBB colour, and the smallest rectangle around them (all zero for none).
  int Count(uint32_t color) const;
  Rect Bounds(uint32_t color) const;

  // What lies outside the image comes out black.
  Image Crop(const Rect& rect) const;

  // The same picture with y counted the other way.
  Image Flipped() const;

  // Creates the folders on the path.
  [[nodiscard]] bool WritePng(const std::string& path) const;
};

}  // namespace sim
