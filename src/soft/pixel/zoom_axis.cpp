#include "soft/pixel/zoom_axis.h"

#include <cmath>

#include "core/limits.h"

namespace qm {
namespace {

static_assert(ZoomAxis::kOne * kCoordQuantum == 1);

// With these limits no position of a rectangle of 2^31 pixels leaves 63 bits.
constexpr double kMaxPosition = 0x1p40;
constexpr float kMaxFactor = 0x1p20f;

// The first of `pixels` pixels by whose end the axis has covered `lines` lines.
int32_t PixelReaching(const ZoomAxis& axis, int32_t pixels, int32_t lines) {
  int32_t low = 0;
  int32_t high = pixels - 1;
  while (low < high) {
    const int32_t middle = low + (high - low) / 2;
    if (axis.LinesBefore(middle + 1) >= lines)
      high = middle;
    else
      low = middle + 1;
  }
  return low;
}

}  // namespace

ZoomAxis ZoomAxis::At(double position, float factor) {
  if (!(std::fabs(position) < kMaxPosition) || std::isnan(factor)) return {.zoom = 0};
  ZoomAxis axis;
  axis.zoom = static_cast<int64_t>(Clamp(factor, -kMaxFactor, kMaxFactor) * kOne);
  axis.step = axis.zoom > 0 ? 1 : -1;
  // A centre exactly on the boundary between two pixels belongs to the one on its higher side.
  axis.start = static_cast<int64_t>(std::floor(position * kOne)) + kOne / 2 - 1 - (axis.step < 0 ? kOne : 0);
  return axis;
}

bool ZoomAxis::Clip(int32_t low, int32_t high, int32_t& pixels, int64_t& skipped) {
  const int64_t begin = step > 0 ? Max<int64_t>(LineAt(0), low) : Min<int64_t>(LineAt(0), high - 1);
  const int64_t end = step > 0 ? Min<int64_t>(LineAt(pixels), high) : Max<int64_t>(LineAt(pixels), low - 1);
  if ((end - begin) * step <= 0) return false;
  first = static_cast<int32_t>(begin);
  count = static_cast<int32_t>((end - begin) * step);

  const int32_t firstPixel = PixelReaching(*this, pixels, 1);
  pixels = PixelReaching(*this, pixels, count) + 1 - firstPixel;
  skipped += firstPixel;
  Skip(firstPixel);
  return true;
}

}  // namespace qm
