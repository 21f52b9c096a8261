/*
 * Cuts and intersects areas held as lists of rectangles, and writes them out as RGNDATA; Append
 * drops empty pieces, so the methods need not test for them.
 */
#include "sim/win32/region.h"

#include <cstring>
#include <utility>

namespace sim {

void Region::Subtract(const RECT& hole) {
  for (const RECT& rect : std::exchange(rects_, {})) {
    const RECT cut = Overlap(rect, hole);
    if (IsEmpty(cut)) {
      Append(rect);
      continue;
    }
    // Full-width strips above and below the cut, and pieces to its left and right. Taking
    // (2,3,5,6) from (0,0,10,10) leaves (0,0,10,3), (0,3,2,6), (5,3,10,6) and (0,6,10,10).
    Append({rect.left, rect.top, rect.right, cut.top});
    Append({rect.left, cut.top, cut.left, cut.bottom});
    Append({cut.right, cut.top, rect.right, cut.bottom});
    Append({rect.left, cut.bottom, rect.right, rect.bottom});
  }
}

Region Region::Intersection(const Region& other) const {
  Region common;
  for (const RECT& ours : rects_) {
    for (const RECT& theirs : other.rects_) common.Append(Overlap(ours, theirs));
  }
  return common;
}

DWORD Region::DataSize() const { return static_cast<DWORD>(sizeof(RGNDATAHEADER) + rects_.size() * sizeof(RECT)); }

void Region::WriteData(RGNDATA* data) const {
  auto* const block = reinterpret_cast<char*>(data);
  // The bounds start from the first rectangle, since a zero one would pull in the origin. The
  // block must have room for DataSize() bytes.
  RGNDATAHEADER header{sizeof header, RDH_RECTANGLES, 0, 0, rects_.empty() ? RECT{} : rects_.front()};
  for (const RECT& rect : rects_) {
    std::memcpy(block + sizeof header + header.nRgnSize, &rect, sizeof rect);
    ++header.nCount;
    header.nRgnSize += sizeof rect;
    const RECT bound = header.rcBound;
    header.rcBound = {std::min(bound.left, rect.left), std::min(bound.top, rect.top), std::max(bound.right, rect.right),
                      std::max(bound.bottom, rect.bottom)};
  }
  // Written last, because the loop completes the count, size and bounds.
  std::memcpy(block, &header, sizeof header);
}

}  // namespace sim
