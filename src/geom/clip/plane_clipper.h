// Cutting a polygon or a line against one plane of the view volume or one user plane.
#pragma once

#include <array>
#include <cstdint>

namespace qm {

struct GLContext;

// A polygon on its way through the planes. Each pass reads one list of corners and writes the other.
struct ClipWork {
  static constexpr uint32_t kMaxGrowth = 2;  // A plane adds one corner; more than rounding explains ends the work.
  static constexpr uint32_t kMaxCorners = 40;
  using List = std::array<uint32_t, kMaxCorners>;

  ClipWork(uint32_t i0, uint32_t i1, uint32_t i2, uint32_t firstFree) : nextFree(firstFree) {
    listA[0] = i0, listA[1] = i1, listA[2] = i2;
  }

  uint32_t count = 3;
  uint32_t nextFree;
  List listA, listB;
};

// Both make their vertices from the slot `nextFree` on. They give false when nothing is left to draw: the primitive
// is outside, the batch has no spare slot, or a new vertex has no place in the window.
struct PlaneClipper {
  bool (*polygon)(GLContext& ctx, ClipWork& work, const ClipWork::List& in, ClipWork::List& out);
  bool (*line)(GLContext& ctx, uint32_t& a, uint32_t& b, uint32_t& nextFree);
};

// For one bit of a clip code. User planes must be clipped first, for only they give new vertices eye coordinates.
const PlaneClipper& PlaneClipperOf(uint32_t planeBit);

}  // namespace qm
