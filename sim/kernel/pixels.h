// Rows of pixels somewhere in memory, and the blitter that works on them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sim/image.h"
#include "sim/win32/region.h"

namespace sim {

struct Pixels {
  std::byte* Address(int x, int y) const { return data + y * stride + x * bytesPerPixel; }
  RECT Extent() const { return {0, 0, width, height}; }

  std::byte* data = nullptr;
  int width = 0, height = 0;
  int bytesPerPixel = 0;
  int stride = 0;
};

// These leave out whatever lies outside either side.
void FillPixels(const Pixels& target, const Region& area, uint32_t value);
// The source's pixel (0, 0) goes to `origin`.
void CopyPixels(const Pixels& target, const Region& area, const Pixels& source, POINT origin);
Image CapturePixels(const Pixels& source, const Rect& area);

}  // namespace sim
