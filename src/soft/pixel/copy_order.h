// The order in which glCopyPixels takes its source rows, so that none is drawn over before it has been read.
#pragma once

#include <optional>

#include "base/rounding.h"
#include "soft/pixel/zoom_axis.h"

namespace qm {

// A zoom leaves one height, the split, where it is. Magnifying moves every row away from the split, so the farthest
// rows go first; shrinking moves them towards it, so the nearest do. Under a negative zoom a row lands in the other
// half, where it can still hit the row that comes next in this order: the caller reads one row ahead of the one it
// draws.
class CopyOrder {
 public:
  // Source row i of `height` lies at window row `firstY + i * yStep`.
  CopyOrder(const ZoomAxis& rows, int32_t height, int64_t firstY, int32_t yStep) : inwards_(!rows.Shrinks()) {
    // A window row takes the source pixel under its higher edge when the axis runs upwards, else under its lower edge.
    const double edge = static_cast<double>(firstY) - 0.5 * yStep + (rows.step > 0 ? 1 : 0);
    const double lag = edge * ZoomAxis::kOne - static_cast<double>(rows.start);
    const int64_t gain = rows.zoom - yStep * ZoomAxis::kOne;
    if (gain == 0)
      split_ = lag * yStep > 0 ? height : 0;
    else
      split_ = Clamp<double>(lag / static_cast<double>(gain), 0, height);

    const int32_t boundary = RoundHalfAway(split_);
    lower_ = {0, boundary};
    upper_ = {boundary, height};
  }

  std::optional<int32_t> Next() {
    if (lower_.Empty() && upper_.Empty()) return std::nullopt;
    const int32_t low = inwards_ ? lower_.begin : lower_.end - 1;
    const int32_t high = inwards_ ? upper_.end - 1 : upper_.begin;
    const bool lowIsFarther = split_ - (low + 0.5) > (high + 0.5) - split_;
    if (upper_.Empty() || (!lower_.Empty() && lowIsFarther == inwards_))
      return inwards_ ? lower_.begin++ : --lower_.end;
    return inwards_ ? --upper_.end : upper_.begin++;
  }

 private:
  struct Half {
    bool Empty() const { return begin == end; }
    int32_t begin;
    int32_t end;
  };

  bool inwards_;
  double split_;  // in source rows, the centre of row i being i + 0.5
  Half lower_;
  Half upper_;
};

}  // namespace qm
