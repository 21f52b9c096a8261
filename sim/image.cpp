/*
 * Reads, searches, cuts and saves pixels that are stored row by row, one 32-bit word each. Count,
 * Bounds and WritePng compare or write colours through At, while Crop and Flipped move the stored
 * words, so their results keep the format.
 */
#include "sim/image.h"

#include <algorithm>
#include <filesystem>

#include "sim/misuse.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace sim {

uint32_t Image::Raw(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height)
    ReportFatal("(%d, %d) is outside a %d x %d image", x, y, width, height);
  return pixels[y * width + x];
}

uint32_t Image::At(int x, int y) const {
  const uint32_t raw = Raw(x, y);
  if (bits != 16) return raw & 0xFFFFFF;
  // Red is not masked, so a 16-bit pixel must have nothing above bit 15.
  const uint32_t red = raw >> 11, green = raw >> 5 & 63, blue = raw & 31;
  // A red of 16 becomes 128 | 4 = 132, and 31 becomes 248 | 7 = 255.
  return (red << 3 | red >> 2) << 16 | (green << 2 | green >> 4) << 8 | (blue << 3 | blue >> 2);
}

int Image::Count(uint32_t color) const {
  int count = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) count += At(x, y) == color;
  }
  return count;
}

Rect Image::Bounds(uint32_t color) const {
  int minX = width, minY = height, maxX = -1, maxY = -1;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (At(x, y) != color) continue;
      minX = std::min(minX, x);
      minY = std::min(minY, y);
      maxX = std::max(maxX, x);
      maxY = y;
    }
  }
  // maxX is still -1 if nothing matched. Both ends count: columns 3 to 5 are 3 wide.
  return maxX < 0 ? Rect{} : Rect{minX, minY, maxX - minX + 1, maxY - minY + 1};
}

Image Image::Crop(const Rect& rect) const {
  Image part{rect.width, rect.height, bits, bottomUp, std::vector<uint32_t>(rect.width * rect.height)};
  // Only the overlap is visited; the rest keeps the zeros of the new vector. With rect.x = -2,
  // column 0 lands in column 2.
  for (int y = std::max(rect.y, 0); y < std::min(rect.y + rect.height, height); ++y) {
    for (int x = std::max(rect.x, 0); x < std::min(rect.x + rect.width, width); ++x) {
      part.pixels[(y - rect.y) * rect.width + x - rect.x] = Raw(x, y);
    }
  }
  return part;
}

Image Image::Flipped() const {
  Image flipped{width, height, bits, !bottomUp};
  for (int y = height; y > 0; --y) {
    flipped.pixels.insert(flipped.pixels.end(), pixels.begin() + (y - 1) * width, pixels.begin() + y * width);
  }
  return flipped;
}

bool Image::WritePng(const std::string& path) const {
  if (pixels.empty()) return false;
  // PNG rows run from the top down. Flipped clears bottomUp, so this recurs once.
  if (bottomUp) return Flipped().WritePng(path);
  std::vector<uint8_t> bytes;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      for (int shift : {16, 8, 0}) bytes.push_back(static_cast<uint8_t>(At(x, y) >> shift));
    }
  }
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
  return stbi_write_png(path.c_str(), width, height, 3, bytes.data(), width * 3) != 0;
}

}  // namespace sim
