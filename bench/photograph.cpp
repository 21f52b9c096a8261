/*
 * Computes a picture from pixel coordinates alone, so no reference copy has to be kept.
 * PhotographBytes and PhotographError both go through PhotographAt, which means that what is sent
 * and what is expected agree. A change to the formula changes both together.
 */
#include "bench/photograph.h"

#include <cmath>
#include <cstdlib>

namespace bench {
namespace {

constexpr int kChannelShifts[] = {16, 8, 0};

// From -8 to 7.
int Grain(uint32_t x, uint32_t y, uint32_t channel) {
  // Unsigned arithmetic, so the products wrap by definition. The top four bits, 0 to 15, become
  // the grain.
  uint32_t hash = x * 0x9E3779B1u ^ y * 0x85EBCA77u ^ channel * 0x27D4EB2Fu;
  hash = (hash ^ hash >> 15) * 0xC2B2AE3Du;
  return static_cast<int>(hash >> 28) - 8;
}

}  // namespace

uint32_t PhotographAt(int x, int y) {
  const bool inShadow = std::sin(x * 0.043f) + std::sin((x + 2 * y) * 0.029f) > 0.6f;
  uint32_t color = 0;
  for (int channel = 0; channel < 3; ++channel) {
    const float light = 140 + 90 * std::sin(x * (0.011f + 0.006f * channel) + y * (0.023f - 0.008f * channel));
    // The grain of channel 3 is common to all three colours, the halved one is each colour's own.
    // Levels run from 25 - 8 - 4 = 13 to 230 + 7 + 3 = 240, so none spills into its neighbour.
    const int level = static_cast<int>(inShadow ? light / 2 : light) + Grain(x, y, 3) + Grain(x, y, channel) / 2;
    color |= static_cast<uint32_t>(level) << kChannelShifts[channel];
  }
  return color;
}

std::vector<GLubyte> PhotographBytes(int width, int height, int components) {
  std::vector<GLubyte> bytes;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint32_t color = PhotographAt(x, y);
      for (const int shift : kChannelShifts) bytes.push_back(static_cast<GLubyte>(color >> shift));
      if (components == 4) bytes.push_back(255);
    }
  }
  return bytes;
}

double PhotographError(const sim::Image& image, int width, int height) {
  double sum = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint32_t actual = image.At(x, y), expected = PhotographAt(x, y);
      for (const int shift : kChannelShifts)
        sum += std::abs(static_cast<GLubyte>(actual >> shift) - static_cast<GLubyte>(expected >> shift));
    }
  }
  return sum / (3.0 * width * height);
}

}  // namespace bench
