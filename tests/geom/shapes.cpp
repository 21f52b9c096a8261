/*
 * Turns feedback traces into short strings or lists of numbers that tests can compare, and
 * supplies a few shapes and a texture to draw. Kinds and Outline both name primitives through
 * KindOf, and SameTrace compares the token, position, color and texture coordinate values gathered
 * by ValuesOf. The drawing helpers issue GL calls and so need a current context;
 * UseQuadrantTexture leaves its texture enabled on the active unit.
 */
#include "tests/geom/shapes.h"

#include <cmath>
#include <numbers>
#include <sstream>

namespace {

char KindOf(const FedPrimitive& primitive) {
  if (primitive.token == GL_POLYGON_TOKEN) return 'T';
  if (primitive.token == GL_POINT_TOKEN) return 'P';
  return primitive.token == GL_LINE_RESET_TOKEN ? 'R' : 'L';
}

// All values of a primitive, from its vertex `start` on and around.
Floats ValuesOf(const FedPrimitive& primitive, size_t start = 0) {
  Floats values{static_cast<float>(primitive.token)};
  for (size_t i = 0; i < primitive.vertices.size(); ++i) {
    // The modulo turns the order without reversing it: for a triangle with start 1, the corners
    // come as 1, 2, 0.
    const FedVertex& vertex = primitive.vertices[(start + i) % primitive.vertices.size()];
    for (const Floats* part : {&vertex.position, &vertex.color, &vertex.texCoord})
      values.insert(values.end(), part->begin(), part->end());
  }
  return values;
}

}  // namespace

uint32_t RgbOf(const FedVertex& vertex) {
  const auto byte = [&](int channel) { return static_cast<uint32_t>(std::lround(vertex.color[channel] * 255)); };
  return Rgb(byte(0), byte(1), byte(2));
}

std::string Outline(const Traced& traced) {
  // Rounds through an integer, so 12.46 becomes 12.5, 8.0 prints as "8" and a tiny negative value
  // as "0", not "-0".
  const auto rounded = [](float value) { return static_cast<double>(std::lround(value * 10)) / 10; };
  std::ostringstream text;
  for (const FedPrimitive& primitive : traced) {
    // Comparing addresses finds the first primitive, which gets no space before it.
    text << (&primitive == traced.data() ? "" : " ") << KindOf(primitive);
    for (const FedVertex& vertex : primitive.vertices)
      text << '(' << rounded(vertex.position[0]) << ',' << rounded(vertex.position[1]) << ')';
  }
  return text.str();
}

std::string Kinds(const Traced& traced) {
  std::string kinds;
  for (const FedPrimitive& primitive : traced) kinds += KindOf(primitive);
  return kinds;
}

testing::AssertionResult SameTrace(const Traced& actual, const Traced& expected) {
  // Two empty traces would otherwise count as equal, and a test that drew nothing would pass.
  if (expected.empty()) return testing::AssertionFailure() << "the trace to compare with is empty";
  if (actual.size() != expected.size())
    return testing::AssertionFailure() << actual.size() << " primitives in place of " << expected.size();
  for (size_t i = 0; i < actual.size(); ++i) {
    const auto matchesFrom = [&](size_t start) {
      return FloatsNear(ValuesOf(actual[i], start), ValuesOf(expected[i]));
    };
    // Triangles may also match from their second or third corner. A reversed winding still
    // differs, and lines must keep their direction.
    const bool turned = KindOf(actual[i]) == 'T' && (matchesFrom(1) || matchesFrom(2));
    // Repeats the comparison from the first corner to return its message.
    if (!turned && !matchesFrom(0)) return matchesFrom(0) << " in primitive " << i;
  }
  return testing::AssertionSuccess();
}

void DrawPoints(GLenum mode, const Points& points) {
  glBegin(mode);
  for (const auto& point : points) glVertex2fv(point.data());
  glEnd();
}

Points CirclePoints(int count, float radius) {
  Points points;
  for (int i = 0; i < count; ++i) {
    // Dividing by `count` leaves out the end of the turn, so the first point is not repeated: four
    // points are (62, 32), (32, 62), (2, 32) and (32, 2).
    const float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(count);
    points.push_back({32 + radius * std::cos(angle), 32 + radius * std::sin(angle)});
  }
  return points;
}

void UseQuadrantTexture() {
  const GLubyte texels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
  // The default minifying filter needs mipmaps, and with level 0 alone the texture would be
  // incomplete. Nearest sampling also keeps the four colors unmixed.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glEnable(GL_TEXTURE_2D);
}
