/*
 * Turns what a drawing callback sends through GL feedback into a list of primitives, and compares
 * or prints such lists for tests. Trace runs the callback, then cuts the returned floats into
 * records whose vertices have the layout of TracedVertex. Outline and Kinds reduce the list to
 * text, while SameTrace walks two lists in step through the Near overloads and uses Describe for
 * its message. The remaining helpers make points, draw them or set up a texture.
 */
#include "tests/geom/traced.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <numbers>
#include <sstream>

namespace {

// Four position, four colour and four texture floats make 12, the size of one GL_4D_COLOR_TEXTURE
// vertex in RGBA mode. A field added to the struct would put the reading of the buffer out of
// step.
constexpr size_t kVertexFloats = sizeof(TracedVertex) / sizeof(float);

bool Near(const TracedVertex& a, const TracedVertex& b) {
  using Floats = std::array<float, kVertexFloats>;
  const auto p = std::bit_cast<Floats>(a), q = std::bit_cast<Floats>(b);
  // Negating the comparison makes a NaN count as a difference.
  for (size_t i = 0; i < kVertexFloats; ++i)
    if (!(std::fabs(p[i] - q[i]) <= 0.001f)) return false;
  return true;
}

bool Near(const TracedPrimitive& a, const TracedPrimitive& b) {
  if (a.kind != b.kind) return false;
  const size_t count = a.vertices.size();
  // Turn 1 of a triangle compares corners 1, 2, 0 with 0, 1, 2. Only rotations are tried, so the
  // opposite winding still differs, and lines are compared from the same end.
  for (size_t turn = 0; turn < (a.kind == 'T' ? count : 1); ++turn) {
    bool all = true;
    for (size_t i = 0; i < count; ++i) all = all && Near(a.vertices[(i + turn) % count], b.vertices[i]);
    if (all) return true;
  }
  return false;
}

std::string Describe(const TracedPrimitive& primitive) {
  std::ostringstream text;
  text << primitive.kind;
  for (const TracedVertex& vertex : primitive.vertices)
    text << "\n  " << testing::PrintToString(std::bit_cast<std::array<float, kVertexFloats>>(vertex));
  return text.str();
}

}  // namespace

uint32_t TracedVertex::Rgb() const {
  const auto byte = [&](int channel) { return static_cast<uint32_t>(std::lround(color[channel] * 255)); };
  return ::Rgb(byte(0), byte(1), byte(2));
}

Traced Trace(const std::function<void()>& draw) {
  static std::vector<float> buffer(200000);
  glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_4D_COLOR_TEXTURE, buffer.data());
  glRenderMode(GL_FEEDBACK);
  draw();
  const GLint used = glRenderMode(GL_RENDER);
  // A negative count means that the buffer overflowed; the loop below then does not run and the
  // trace is empty.
  EXPECT_GE(used, 0);

  Traced traced;
  for (GLint at = 0; at < used;) {
    const auto token = static_cast<GLenum>(buffer[at++]);
    TracedPrimitive& primitive = traced.emplace_back();
    if (token == GL_POLYGON_TOKEN) {
      primitive = {'T', std::vector<TracedVertex>(static_cast<size_t>(buffer[at++]))};
    } else if (token == GL_POINT_TOKEN) {
      primitive = {'P', std::vector<TracedVertex>(1)};
    } else {
      primitive = {token == GL_LINE_RESET_TOKEN ? 'R' : 'L', std::vector<TracedVertex>(2)};
    }
    std::memcpy(primitive.vertices.data(), &buffer[at], primitive.vertices.size() * sizeof(TracedVertex));
    at += static_cast<GLint>(primitive.vertices.size() * kVertexFloats);
  }
  return traced;
}

std::string Outline(const Traced& traced) {
  // Passing through an integer turns -0.04 into 0 rather than -0.
  const auto rounded = [](float value) { return static_cast<double>(std::lround(value * 10)) / 10; };
  std::ostringstream text;
  for (const TracedPrimitive& primitive : traced) {
    text << (&primitive == traced.data() ? "" : " ") << primitive.kind;
    for (const TracedVertex& vertex : primitive.vertices)
      text << '(' << rounded(vertex.x) << ',' << rounded(vertex.y) << ')';
  }
  return text.str();
}

std::string Kinds(const Traced& traced) {
  std::string kinds;
  for (const TracedPrimitive& primitive : traced) kinds += primitive.kind;
  return kinds;
}

testing::AssertionResult SameTrace(const Traced& actual, const Traced& expected) {
  // Otherwise two drawings that both yield nothing would pass as equal.
  if (expected.empty()) return testing::AssertionFailure() << "the trace to compare with is empty";
  if (actual.size() != expected.size())
    return testing::AssertionFailure() << actual.size() << " primitives in place of " << expected.size();
  for (size_t i = 0; i < actual.size(); ++i) {
    if (!Near(actual[i], expected[i]))
      return testing::AssertionFailure() << "primitive " << i << " is " << Describe(actual[i]) << "\nin place of "
                                         << Describe(expected[i]);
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
    const float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(count);
    points.push_back({32 + radius * std::cos(angle), 32 + radius * std::sin(angle)});
  }
  return points;
}

void UseQuadrantTexture() {
  const GLubyte texels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
  // The default minifying filter needs mipmaps, and this texture has only its first level.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glEnable(GL_TEXTURE_2D);
}
