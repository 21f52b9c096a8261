/*
 * Runs drawing code in OpenGL feedback mode and returns what it produced as numbers that tests can
 * compare. FeedbackValues() switches the mode on and off around the draw, FeedbackPrimitives()
 * parses its raw values token by token, and FeedbackVertices() flattens the primitives into one
 * list. The raw buffer is shared between calls, so a draw function must not capture feedback
 * itself.
 */
#include "tests/geom/feedback_capture.h"

#include <algorithm>
#include <cmath>

// Lists of different lengths fail, and so does a NaN on either side.
testing::AssertionResult FloatsNear(const Floats& actual, const Floats& expected, float tolerance) {
  if (std::ranges::equal(actual, expected, [=](float a, float b) { return std::abs(a - b) <= tolerance; }))
    return testing::AssertionSuccess();
  return testing::AssertionFailure() << testing::PrintToString(actual) << " instead of "
                                     << testing::PrintToString(expected);
}

Floats GetFloats(GLenum name, size_t count) {
  Floats values(count);
  glGetFloatv(name, values.data());
  return values;
}

Floats FeedbackValues(GLenum type, const std::function<void()>& draw) {
  static Floats buffer(1 << 18);
  glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), type, buffer.data());
  glRenderMode(GL_FEEDBACK);
  draw();
  const GLint count = glRenderMode(GL_RENDER);
  EXPECT_GE(count, 0) << "the feedback buffer overflowed";
  // A negative count means overflow; cutting it to zero makes the copy empty.
  return {buffer.begin(), buffer.begin() + std::max(count, 0)};
}

std::vector<FedPrimitive> FeedbackPrimitives(const std::function<void()>& draw) {
  const Floats values = FeedbackValues(GL_4D_COLOR_TEXTURE, draw);
  size_t read = 0;
  const auto next = [&] { return values.at(read++); };
  // Braces evaluate from left to right, which keeps the four reads in order.
  const auto nextFour = [&] { return Floats{next(), next(), next(), next()}; };

  std::vector<FedPrimitive> primitives;
  while (read < values.size()) {
    const auto token = static_cast<GLenum>(next());
    const bool line = token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN;
    // Only a polygon states its vertex count. Tokens other than polygons and lines are read as one
    // vertex, so draw must not call glPassThrough.
    std::vector<FedVertex> vertices(token == GL_POLYGON_TOKEN ? static_cast<size_t>(next()) : line ? 2 : 1);
    for (FedVertex& vertex : vertices) vertex = {nextFour(), nextFour(), nextFour()};
    primitives.push_back({token, vertices});
  }
  return primitives;
}

std::vector<FedVertex> FeedbackVertices(const std::function<void()>& draw) {
  std::vector<FedVertex> vertices;
  for (const FedPrimitive& primitive : FeedbackPrimitives(draw))
    vertices.insert(vertices.end(), primitive.vertices.begin(), primitive.vertices.end());
  return vertices;
}

void DrawPrimitive(GLenum mode, std::initializer_list<Floats> points) {
  glBegin(mode);
  for (const Floats& p : points) (p.size() == 2 ? glVertex2fv : p.size() == 3 ? glVertex3fv : glVertex4fv)(p.data());
  glEnd();
}
