// What the set-up of points, lines and triangles shares.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>

#include "base/scoped_value.h"
#include "geom/vertex.h"
#include "icd/access.h"
#include "soft/raster/span_state.h"

namespace qm {

// A vertex in the rasterizer's terms. The centre of the pixel in column c and row r is (c + 1, r + 1).
struct SwVertex {
  float x, y;
  SpanValues values;  // the level-of-detail lanes are 0
};

// Takes the colours from `colorSource`. Gives nothing for a position that is not a number or is millions of pixels
// away, which keeps every pixel coordinate that follows from it well within an integer.
std::optional<SwVertex> SwPrepareVertex(const GLContext& ctx, const Vertex& vertex, const Vertex& colorSource);

// Depth is stepped in whole fragment depth units.
inline SpanValues WithWholeDepth(SpanValues values) {
  values.z = std::trunc(values.z);
  return values;
}

// Prepares the draw buffers, and the depth buffer if a test needs it.
[[nodiscard]] SoftwareAccess SwDrawAccess(GLContext& ctx);

// The pixels that a primitive may touch, while that access lasts.
Rect SwDrawBox(const GLContext& ctx);

// Points the colours in use of a vertex at fogged copies for as long as it lives. Fog acts on the sum of the primary
// and the secondary colour, which the spans add later, so the secondary colour fades by the fog factor.
class FoggedColor {
 public:
  FoggedColor(const GLContext& ctx, Vertex& vertex);

 private:
  Color fogged_;
  Color foggedSpecular_;
  ScopedValue<Color*> inUse_;
  ScopedValue<Color*> specularInUse_;
};

// The 4 x 4 coverage samples of smooth points and polygons lie this far from the pixel's centre on each axis.
inline constexpr std::array<float, 4> kSampleOffsets = {-0.375f, -0.125f, 0.125f, 0.375f};
inline constexpr float kSampleWeight = 1.0f / 16;

}  // namespace qm
