// Which window columns, or rows, the pixels of a zoomed rectangle cover.
#pragma once

#include <cstdint>

#include "base/vector.h"

namespace qm {

// A source pixel covers the lines (columns or rows) whose centres lie within its footprint. Positions count coordinate
// quanta, of which every zoom factor is a multiple, so the arithmetic is exact.
struct ZoomAxis {
  static constexpr int kFractionBits = 11;
  static constexpr int64_t kOne = int64_t{1} << kFractionBits;

  // An axis whose first pixel starts at a window position. One that cannot be represented covers nothing.
  static ZoomAxis At(double position, float factor);

  // Keeps what the first `pixels` pixels cover of the lines [low, high). Drops the pixels before and after those lines
  // from `pixels` and from the axis, and adds the number dropped in front to `skipped`. False when nothing is left.
  [[nodiscard]] bool Clip(int32_t low, int32_t high, int32_t& pixels, int64_t& skipped);

  void Skip(int64_t pixels) { start += pixels * zoom; }

  bool Shrinks() const { return zoom > -kOne && zoom < kOne; }
  bool Magnifies() const { return zoom < -kOne || zoom > kOne; }

  // After Clip: how many of the kept lines the pixels before `pixel` cover.
  int32_t LinesBefore(int32_t pixel) const {
    return static_cast<int32_t>(Clamp<int64_t>((LineAt(pixel) - first) * step, 0, count));
  }
  int64_t LineAt(int32_t pixel) const { return (start + pixel * zoom) >> kFractionBits; }

  int64_t start = 0;  // biased so that its integer part is the first line of the first pixel
  int64_t zoom = kOne;
  int32_t step = 1;   // +1 or -1, the direction in which lines follow each other
  int32_t first = 0;  // the lines that Clip kept
  int32_t count = 0;
};

}  // namespace qm
