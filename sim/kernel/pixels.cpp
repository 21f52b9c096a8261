/*
 * Fills, copies and captures rectangles of pixels row by row. Fill and copy go through a region's
 * rectangles and cut each one to what the surfaces have, so addresses are computed just for pixels
 * that exist. Capture returns an image of the requested size, in which pixels outside the source
 * stay 0.
 */
#include "sim/kernel/pixels.h"

#include <cstring>

namespace sim {

void FillPixels(const Pixels& target, const Region& area, uint32_t value) {
  for (const RECT& whole : area.rects()) {
    const RECT rect = Overlap(whole, target.Extent());
    if (IsEmpty(rect)) continue;
    for (int x = rect.left; x < rect.right; ++x) std::memcpy(target.Address(x, rect.top), &value, target.bytesPerPixel);
    // The first row, written pixel by pixel, is the pattern for the rest.
    for (int y = rect.top + 1; y < rect.bottom; ++y) {
      std::memcpy(target.Address(rect.left, y), target.Address(rect.left, rect.top),
                  WidthOf(rect) * target.bytesPerPixel);
    }
  }
}

void CopyPixels(const Pixels& target, const Region& area, const Pixels& source, POINT origin) {
  // A source 10 wide at origin.x 5 covers target columns 5 to 14, and target column 5 reads source
  // column 0.
  const RECT limit = Overlap(target.Extent(), EdgesOf({origin.x, origin.y, source.width, source.height}));
  for (const RECT& whole : area.rects()) {
    const RECT rect = Overlap(whole, limit);
    if (IsEmpty(rect)) continue;
    for (int y = rect.top; y < rect.bottom; ++y) {
      std::memmove(target.Address(rect.left, y), source.Address(rect.left - origin.x, y - origin.y),
                   WidthOf(rect) * target.bytesPerPixel);
    }
  }
}

Image CapturePixels(const Pixels& source, const Rect& area) {
  Image image{area.width, area.height, source.bytesPerPixel * 8, false,
              std::vector<uint32_t>(area.width * area.height)};
  const RECT rect = Overlap(EdgesOf(area), source.Extent());
  if (IsEmpty(rect)) return image;
  for (int y = rect.top; y < rect.bottom; ++y) {
    const auto* from = reinterpret_cast<const uint8_t*>(source.Address(rect.left, y));
    uint32_t* to = &image.pixels[(y - area.y) * area.width + rect.left - area.x];
    for (const uint32_t* end = to + WidthOf(rect); to != end; ++to) {
      // Low byte first: at 16 bits, 0x34 then 0x12 gives 0x1234. The bit-or relies on the zeros
      // the vector starts with.
      for (int shift = 0; shift < image.bits; shift += 8) *to |= uint32_t{*from++} << shift;
    }
  }
  return image;
}

}  // namespace sim
