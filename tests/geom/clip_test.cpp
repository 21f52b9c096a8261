// Clipping of lines and triangles, and the attributes of the vertices that it makes.
#include <algorithm>
#include <array>
#include <cmath>
#include <random>

#include "tests/geom/feedback_capture.h"

namespace {

// A plane keeps the points where ax + by + cz + d >= 0, so {-1, 0, 0, 16} keeps x up to 16.
void EnablePlane(int index, std::array<GLdouble, 4> equation) {
  glClipPlane(GL_CLIP_PLANE0 + index, equation.data());
  glEnable(GL_CLIP_PLANE0 + index);
}

// Adds half the cross product of two edges for each polygon, positive when counter-clockwise, so
// the sum shows both lost area and flipped winding. It reads just the first three vertices, so the
// feedback must consist of triangles.
double AreaOf(const std::function<void()>& draw) {
  double area = 0;
  for (const FedPrimitive& triangle : FeedbackPrimitives(draw)) {
    const Floats &a = triangle.vertices[0].position, &b = triangle.vertices[1].position,
                 &c = triangle.vertices[2].position;
    area += ((b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0])) / 2;
  }
  return area;
}

class ClipTest : public GlTest {
 protected:
  void SetUp() override { Open(); }
};

// Each segment is drawn out and back, so the cut is the second end of the first line and the first
// end of the second. In the last case the line leaves at x = 64 after a quarter of its length, at
// y = 48, before it reaches y = 64.
TEST_F(ClipTest, EachPlaneCutsLinesInBothDirections) {
  const Floats inside{32, 32, 0};
  const std::pair<Floats, Floats> kCases[] = {
      {{96, 48, 0}, {64, 40, 0.5, 1}},  {{-32, 48, 0}, {0, 40, 0.5, 1}}, {{48, 96, 0}, {40, 64, 0.5, 1}},
      {{48, -32, 0}, {40, 0, 0.5, 1}},  {{48, 48, 2}, {40, 40, 0, 1}},   {{48, 48, -2}, {40, 40, 1, 1}},
      {{160, 96, 0}, {64, 48, 0.5, 1}},
  };
  for (const auto& [outside, cut] : kCases) {
    const auto ends = FeedbackVertices([&, outside = outside] {
      DrawPrimitive(GL_LINES, {inside, outside, outside, inside});
    });
    ASSERT_EQ(ends.size(), 4u);
    EXPECT_TRUE(FloatsNear(ends[1].position, cut));
    EXPECT_TRUE(FloatsNear(ends[2].position, cut));
  }
  // The ends lie outside different planes, so no single plane rejects the line, yet it passes the
  // corner (64, 64) without entering the window.
  EXPECT_EQ(FeedbackValues(GL_2D, [] { DrawPrimitive(GL_LINES, {{60, 80}, {80, 60}}); }), Floats{});

  EnablePlane(4, {-1, 0, 0, 16});
  EXPECT_TRUE(FloatsNear(FeedbackValues(GL_2D,
                                        [] {
                                          DrawPrimitive(GL_LINES, {{-32, 32}, {32, 32}});
                                        }),
                         {GL_LINE_RESET_TOKEN, 0, 32, 16, 32}));
}

TEST_F(ClipTest, TrianglesKeepTheirVisibleAreaAndWinding) {
  const auto areaOf = [](std::initializer_list<Floats> corners) {
    return AreaOf([=] { DrawPrimitive(GL_TRIANGLES, corners); });
  };
  // The part beyond x = 64 is a triangle of 32 by 16, so 1024 - 256 = 768 remains.
  EXPECT_NEAR(areaOf({{32, 16}, {96, 16}, {32, 48}}), 768, 0.1);
  EXPECT_NEAR(areaOf({{32, 16}, {32, 48}, {96, 16}}), -768, 0.1);
  EXPECT_NEAR(areaOf({{-100, -100}, {400, -100}, {-100, 400}}), 64 * 64, 0.1);
  // z runs from -2 to 2 across x, so the near and far planes keep x from 16 to 48. There the
  // triangle's height falls from 48 to 16, which makes 32 * 32 = 1024.
  EXPECT_NEAR(areaOf({{0, 0, -2}, {64, 0, 2}, {0, 64, -2}}), 1024, 0.1);
  EXPECT_EQ(areaOf({{60, 80}, {80, 60}, {80, 80}}), 0);

  // Six user planes leave a square of 40 with two corners of 10 cut off.
  int index = 0;
  for (const auto& plane : {std::array<GLdouble, 4>{1, 0, 0, -10},
                            {-1, 0, 0, 50},
                            {0, 1, 0, -10},
                            {0, -1, 0, 50},
                            {1, 1, 0, -30},
                            {-1, -1, 0, 90}})
    EnablePlane(index++, plane);
  EXPECT_NEAR(areaOf({{-100, -100}, {400, -100}, {-100, 400}}), 1500, 0.1);
}

// The cut is where x = 64w: 32 + 192t = 64(1 + 2t) gives t = 0.5, hence w = 2 and texture
// coordinates halfway between the ends. Measured in the window the cut is three quarters along,
// which would give s = 0.75.
TEST_F(ClipTest, NewVerticesInterpolateInClipSpace) {
  const auto ends = FeedbackVertices([] {
    glBegin(GL_LINES);
    glColor4ub(0, 0, 0, 0);
    glTexCoord3f(0, 1, 2);
    glVertex4f(32, 32, 0, 1);
    glColor4ub(255, 255, 255, 255);
    glTexCoord3f(1, 3, 6);
    glVertex4f(224, 96, 0, 3);
    glEnd();
  });
  EXPECT_TRUE(FloatsNear(ends.at(1).position, {64, 32, 0.5, 2}));
  EXPECT_TRUE(FloatsNear(ends.at(1).color, {127 / 255.f, 127 / 255.f, 128 / 255.f, 127 / 255.f}));
  EXPECT_TRUE(FloatsNear(ends.at(1).texCoord, {0.5, 2, 4, 1}));
}

TEST_F(ClipTest, APlaneChangesNothingOfWhatItLeaves) {
  const auto draw = [] {
    ClearTo(kBlack);
    glBegin(GL_TRIANGLES);
    for (const auto& [x, y, z, normalX] :
         {std::array<float, 4>{2, 2, 0, 0}, {62, 2, -0.9f, 0.8f}, {62, 62, -0.4f, -1}}) {
      glNormal3f(normalX, 0, std::sqrt(1 - normalX * normalX));
      glVertex3f(x, y, z);
    }
    glEnd();
  };
  const GLfloat green[] = {0, 0.7f, 0, 1}, red[] = {0.7f, 0, 0, 1}, blue[] = {0, 0, 1, 1};
  // One at a time: the software rasterizer fogs at the corners, which is not linear in a colour that varies too.
  for (GLenum effect : {GL_LIGHTING, GL_FOG}) {
    for (Path path : kPaths) {
      Open({.path = path});
      glEnable(effect);
      glEnable(GL_LIGHT0);
      glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL_EXT, GL_SEPARATE_SPECULAR_COLOR_EXT);
      glMaterialfv(GL_FRONT, GL_DIFFUSE, red);
      glMaterialfv(GL_FRONT, GL_SPECULAR, green);
      glMaterialf(GL_FRONT, GL_SHININESS, 2);
      glFogi(GL_FOG_MODE, GL_LINEAR);
      glFogfv(GL_FOG_COLOR, blue);
      draw();
      // The unclipped image is the reference for the part left of x = 40, so it must be taken
      // before the plane goes on.
      const sim::Image whole = Present();
      EnablePlane(0, {-1, 0, 0, 40});
      draw();
      // A new vertex loses up to one level in each of colour and specular colour.
      const auto leftPart = [&](int x, int y) { return x < 40 ? whole.At(x, y) : kBlack; };
      EXPECT_TRUE(ImageIs(Present(), leftPart, 2)) << path << " " << effect;
    }
  }
}

// A white floor from 50 in front of the viewer to 50 behind, under black fog, seen from 1.5 above it. At the bottom of
// the window it lies close to the eye and is nearly clear. The vertices that the near plane makes there lie between two
// far ends, one of them behind the eye, and must not take their fog from those. Table fog goes by each pixel's depth.
TEST_F(ClipTest, AFloorThatReachesBehindTheViewerIsClearNearIt) {
  const struct {
    GLenum mode;
    float density;
    double (*factor)(double distance);
  } kCases[] = {
      {GL_LINEAR, 1, [](double d) { return 1 - d / 10; }},
      {GL_EXP, 0.1f, [](double d) { return std::exp(-0.1 * d); }},
      {GL_EXP2, 0.3f, [](double d) { return std::exp(-0.09 * d * d); }},
  };
  const auto drawFloor = [&](const Scene& scene, GLenum mode, float density) {
    Open(scene);
    // Neither the floor nor the fog is blue, so a pixel that the floor misses cannot pass for
    // fogged white.
    ClearTo(kBlue);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-1, 1, -1, 1, 1, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_FOG);
    glFogi(GL_FOG_MODE, mode);
    glFogf(GL_FOG_DENSITY, density);
    glFogf(GL_FOG_END, 10);
    SetColor(kWhite);
    glBegin(GL_QUADS);
    for (const auto& [x, z] : {std::array{-40, 50}, {40, 50}, {40, -50}, {-40, -50}}) glVertex3f(x, -1.5f, z);
    glEnd();
    return Present();
  };
  // The centre of the bottom row looks down at 63/64 of 45 degrees.
  const double nearest = 1.5 * 64 / 63;
  for (const auto& [mode, density, factor] : kCases) {
    // Black fog over white leaves a grey of 255 times the factor. At the nearest distance of about
    // 1.52, linear fog keeps 1 - 0.152 of the white, which is 216.
    const auto clear = static_cast<uint32_t>(std::lround(255 * factor(nearest)));
    const uint32_t expected = Rgb(clear, clear, clear);
    const sim::Image table = drawFloor({.machine = {.registry = {Option("TableFog", "On")}}}, mode, density);
    for (Path path : kPaths) {
      const sim::Image vertex = drawFloor({.path = path}, mode, density);
      for (int x : {2, 32, 61}) {
        EXPECT_TRUE(ColorNear(table.At(x, 0), expected, 2)) << mode << " " << x;
        EXPECT_TRUE(ColorNear(vertex.At(x, 0), expected, 4)) << path << " " << mode << " " << x;
      }
    }
  }
}

// The last corner colours a flat quad, here yellow. Clipping at x = 64 replaces the two corners at
// 4000, and the new vertices must not bring in green or blue.
TEST_F(ClipTest, FlatShadingKeepsTheProvokingColor) {
  for (Path path : kPaths) {
    Open({.path = path});
    ClearTo(kBlack);
    glShadeModel(GL_FLAT);
    glBegin(GL_QUADS);
    SetColor(kRed), glVertex2f(8, 8);
    SetColor(kGreen), glVertex2f(4000, 8);
    SetColor(kBlue), glVertex2f(4000, 56);
    SetColor(kYellow), glVertex2f(8, 56);
    glEnd();
    EXPECT_TRUE(ShowsRect(Present(), {8, 8, 56, 48}, kYellow)) << path;
  }

  // The second segment's colour shows that the shared vertex got its own back.
  const auto ends = FeedbackVertices([] {
    glBegin(GL_LINE_LOOP);
    SetColor(kRed), glVertex2f(8, 8);
    SetColor(kBlue), glVertex2f(100, 8);
    glEnd();
  });
  ASSERT_EQ(ends.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(FloatsNear(ends[i].color, i < 2 ? Floats{0, 0, 1, 1} : Floats{1, 0, 0, 1}));
}

TEST_F(ClipTest, AClippedOutlineShowsTheCutButNoDiagonal) {
  glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  const auto lines = FeedbackPrimitives([] { DrawPrimitive(GL_QUADS, {{-32, 8}, {40, 8}, {40, 56}, {-32, 56}}); });
  float length = 0;
  for (const FedPrimitive& line : lines) {
    const Floats from = line.vertices[0].Xy(), to = line.vertices[1].Xy();
    // The smaller difference is zero for a level or upright line, so a diagonal fails. The total
    // below is the outline of the visible 40 by 48, including the cut at x = 0, so a missing or
    // doubled edge shows too.
    EXPECT_LT(std::min(std::abs(to[0] - from[0]), std::abs(to[1] - from[1])), 0.001f);
    length += std::hypot(to[0] - from[0], to[1] - from[1]);
  }
  EXPECT_NEAR(length, 2 * (40 + 48), 0.01);
}

TEST_F(ClipTest, WildCoordinatesNeverLeaveTheViewport) {
  const float kValues[] = {0, 1, -1, 32, 64, 1e-40f, -1e-20f, 1e8f, -1e8f, 3e38f, -3e38f, 1e20f, INFINITY, NAN};
  std::mt19937 random(7);
  const auto pick = [&] { return kValues[random() % std::size(kValues)]; };
  EnablePlane(2, {1, 1, 0, -8});
  for (GLenum mode : {GL_LINES, GL_TRIANGLES}) {
    const auto vertices = FeedbackVertices([&] {
      glBegin(mode);
      // The seed fixes the sequence of numbers, but C++ leaves open the order in which the
      // arguments of one call are evaluated, so another compiler may build other vertices.
      for (int i = 0; i < 6000; ++i) glVertex4f(pick(), pick(), random() % 4 ? 0 : pick(), random() % 2 ? 1 : pick());
      glEnd();
    });
    // Without this check the loop below would also pass on empty output.
    EXPECT_GT(vertices.size(), 100u);
    // A NaN in the output fails as well, because its comparison with the tolerance is false.
    for (const FedVertex& vertex : vertices)
      ASSERT_TRUE(FloatsNear(vertex.Xy(), {32, 32}, 32.01f) && FloatsNear({vertex.position[2]}, {0.5}, 0.501f))
          << testing::PrintToString(vertex.position);
  }
}

}  // namespace
