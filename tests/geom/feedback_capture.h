// Watching the geometry pipeline from outside: what it hands to the rasterizer, by way of the feedback mode.
#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

#include "tests/support/gl_test.h"

using Floats = std::vector<float>;

testing::AssertionResult FloatsNear(const Floats& actual, const Floats& expected, float tolerance = 0.001f);

Floats GetFloats(GLenum name, size_t count);

struct FedVertex {
  Floats position;  // window x, y, z and clip w
  Floats color;
  Floats texCoord;

  Floats Xy() const { return {position[0], position[1]}; }
};

struct FedPrimitive {
  GLenum token;
  std::vector<FedVertex> vertices;
};

// The feedback of `draw`: as it stands in the buffer, by primitive, and as one list of all vertices.
Floats FeedbackValues(GLenum type, const std::function<void()>& draw);
std::vector<FedPrimitive> FeedbackPrimitives(const std::function<void()>& draw);
std::vector<FedVertex> FeedbackVertices(const std::function<void()>& draw);

// One primitive from points of two to four coordinates.
void DrawPrimitive(GLenum mode, std::initializer_list<Floats> points);
