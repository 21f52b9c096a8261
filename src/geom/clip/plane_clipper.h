// Cutting a polygon or a line against one plane of the view volume or one user plane.
#pragma once

#include <array>
#include <cstdint>

namespace qm {

struct GLContext;

// A convex polygon gains at most one corner from each of the twelve planes.
struct ClipPolygon {
  static constexpr uint32_t kMaxGrowth = 2;  // More than rounding explains: the triangle is given up.
  static constexpr uint32_t kMaxCorners = 40;

  uint32_t count = 0;
  std::array<uint32_t, kMaxCorners> indices;
};

// Both make their vertices from the slot `nextFree` on. They give false when nothing is left to draw: the primitive
// is outside, the batch has no spare slot, or a new vertex has no place in the window.
struct PlaneClipper {
  bool (*polygon)(GLContext& ctx, const ClipPolygon& in, ClipPolygon& out, uint32_t& nextFree);
  bool (*line)(GLContext& ctx, uint32_t& a, uint32_t& b, uint32_t& nextFree);
};

// For one bit of a clip code. User planes must be clipped first, for only they give new vertices eye coordinates.
const PlaneClipper& PlaneClipperOf(uint32_t planeBit);

}  // namespace qm
