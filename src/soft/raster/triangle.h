// The two triangle fills and the set-up that they share.
#pragma once

#include <optional>

#include "geom/vertex.h"
#include "soft/raster/setup.h"

namespace qm {

void SwTriFillAliased(GLContext& ctx, Vertex& v1, Vertex& v2, Vertex& v3);
void SwTriFillSmooth(GLContext& ctx, Vertex& v1, Vertex& v2, Vertex& v3);

struct SwTriangle {
  SwVertex top, middle, bottom;  // by ascending y

  // Twice the area; positive if the edge from top to bottom is the left one.
  double Area() const {
    return (double{middle.y} - bottom.y) * (double{top.x} - bottom.x) -
           (double{top.y} - bottom.y) * (double{middle.x} - bottom.x);
  }
};

// How a triangle's values change from one pixel to the next.
struct SwGradients {
  SpanValues x, y;

  // The values at a point, given those at a vertex.
  SpanValues At(const SwVertex& from, double px, double py) const {
    return x * (px - from.x) + y * (py - from.y) + from.values;
  }
};

// Gives nothing if a vertex cannot be drawn.
std::optional<SwTriangle> SwTriSort(const GLContext& ctx, const Vertex& v1, const Vertex& v2, const Vertex& v3);

// The gradients of the values that the vertices have. The area must not be 0.
SwGradients SwTriPlaneEquation(const SwTriangle& triangle);

// The same, once it has given the vertices their level-of-detail terms.
SwGradients SwTriGradients(const GLContext& ctx, SwTriangle& triangle);

// Readies the span state for the rows of a triangle.
void SwTriBeginSpans(GLContext& ctx, const SwGradients& gradients);

}  // namespace qm
