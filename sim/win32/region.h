// Rectangles, and areas made of rectangles that do not overlap.
#pragma once

#include <algorithm>
#include <vector>

#include "os/win32.h"
#include "sim/config.h"

namespace sim {

constexpr RECT EdgesOf(const Rect& rect) { return {rect.x, rect.y, rect.x + rect.width, rect.y + rect.height}; }
constexpr int WidthOf(const RECT& rect) { return rect.right - rect.left; }
constexpr int HeightOf(const RECT& rect) { return rect.bottom - rect.top; }
constexpr bool IsEmpty(const RECT& rect) { return rect.left >= rect.right || rect.top >= rect.bottom; }

constexpr bool Encloses(const RECT& outer, const RECT& inner) {
  return outer.left <= inner.left && inner.left <= inner.right && inner.right <= outer.right &&
         outer.top <= inner.top && inner.top <= inner.bottom && inner.bottom <= outer.bottom;
}

constexpr RECT Overlap(const RECT& a, const RECT& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

class Region {
 public:
  Region() = default;
  explicit Region(const RECT& rect) { Append(rect); }

  const std::vector<RECT>& rects() const { return rects_; }

  void Subtract(const RECT& hole);
  Region Intersection(const Region& other) const;

  // The region as a RGNDATA block: a header, which an empty region has too, and the rectangles.
  DWORD DataSize() const;
  void WriteData(RGNDATA* data) const;

 private:
  void Append(const RECT& rect) {
    if (!IsEmpty(rect)) rects_.push_back(rect);
  }

  std::vector<RECT> rects_;
};

}  // namespace sim
