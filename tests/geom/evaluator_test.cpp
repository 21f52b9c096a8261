// Evaluator maps, grids and meshes.
#include <climits>

#include "tests/geom/shapes.h"

namespace {

Floats PointsOf(const std::function<void()>& draw) {
  Floats coordinates;
  for (const FedVertex& vertex : FeedbackVertices(draw))
    coordinates.insert(coordinates.end(), {vertex.position[0], vertex.position[1]});
  return coordinates;
}

// count must cover what the query writes: points times components for GL_COEFF, two values per
// dimension for GL_DOMAIN and one for GL_ORDER.
Floats MapOf(GLenum target, GLenum query, size_t count) {
  Floats values(count);
  glGetMapfv(target, query, values.data());
  return values;
}

class EvaluatorTest : public GlTest {
 protected:
  // An arch over [0, 1], and a patch that takes (u, v) to (10u, 10v) over [0, 4] x [0, 2].
  void SetUp() override {
    Open();
    const GLfloat arch[] = {8, 8, 0, 32, 56, 0, 56, 8, 0};
    glMap1f(GL_MAP1_VERTEX_3, 0, 1, 3, 3, arch);
    glEnable(GL_MAP1_VERTEX_3);
    // Neighbours in u are 4 values apart and neighbours in v 8, so each -1 fills a gap that must
    // not be read as a coordinate.
    const GLdouble patchByColumn[] = {0, 0, 0, -1, 40, 0, 0, -1, 0, 20, 0, -1, 40, 20, 0};
    glMap2d(GL_MAP2_VERTEX_3, 0, 4, 4, 2, 0, 2, 8, 2, patchByColumn);
    glEnable(GL_MAP2_VERTEX_3);
    glMapGrid2f(2, 0, 4, 1, 0, 2);
  }
};

// The curve weighs its three points by (1 - t)^2, 2t(1 - t) and t^2. At t = 0.25, x is 4.5 + 12 +
// 3.5 = 20.
TEST_F(EvaluatorTest, ACurveFollowsItsGrid) {
  glMapGrid1d(4, 0, 1);
  EXPECT_TRUE(FloatsNear(PointsOf([] { glEvalMesh1(GL_POINT, 0, 4); }), {8, 8, 20, 26, 32, 32, 44, 26, 56, 8}));
  EXPECT_TRUE(FloatsNear(PointsOf([] { glEvalMesh1(GL_LINE, 1, 2); }), {20, 26, 32, 32}));
  const auto byHand = [] { glBegin(GL_POINTS), glEvalPoint1(3), glEvalCoord1d(0.25), glEvalPoint2(1, 1), glEnd(); };
  EXPECT_TRUE(FloatsNear(PointsOf(byHand), {44, 26, 20, 26, 20, 20}));

  // The one point drawn has the index INT_MAX, the highest an int holds, so a loop that counts one
  // past the end would overflow.
  glMapGrid1f(INT_MAX, 0, 1);
  EXPECT_TRUE(FloatsNear(PointsOf([] { glEvalMesh1(GL_POINT, INT_MAX, INT_MAX); }), {56, 8}));
  // After grids of no segments the meshes and grid points must draw nothing. Only
  // glEvalCoord1d(0.25), which uses no grid, still gives (20, 26).
  glMapGrid1f(0, 0, 1);
  glMapGrid2f(2, 0, 1, 0, 0, 1);
  EXPECT_TRUE(FloatsNear(PointsOf([&] { glEvalMesh1(GL_POINT, 0, 4), glEvalMesh2(GL_POINT, 0, 1, 0, 1), byHand(); }),
                         {20, 26}));
}

TEST_F(EvaluatorTest, TheLastGridPointIsTheEndOfTheDomain) {
  // Three steps of a third of 0.8 from 0.2 come to just past 1, which maps this steep show.
  const GLfloat curve[] = {0, 1e6f}, patch[] = {0, 0, 0, 1e6f, 1e6f, 0, 1e6f, 1e6f};
  glMap1f(GL_MAP1_TEXTURE_COORD_1, 0.2f, 1, 1, 2, curve);
  glMap2f(GL_MAP2_TEXTURE_COORD_2, 0.2f, 1, 4, 2, 0.2f, 1, 2, 2, patch);
  glEnable(GL_MAP1_TEXTURE_COORD_1);
  glEnable(GL_MAP2_TEXTURE_COORD_2);
  glMapGrid1f(3, 0.2f, 1);
  glMapGrid2f(3, 0.2f, 1, 3, 0.2f, 1);
  const auto texCoordsOf = [](const std::function<void()>& draw) {
    Floats coordinates;
    for (const FedVertex& vertex : FeedbackVertices(draw))
      coordinates.insert(coordinates.end(), {vertex.texCoord[0], vertex.texCoord[1]});
    return coordinates;
  };
  // In the patch s follows u and t follows v, so each direction shows its own overshoot. An excess
  // of 1e-7 in u would move s by 0.125, and the comparisons below allow no tolerance.
  const Floats curveEnd = {1e6f, 0}, patchEnd = {1e6f, 1e6f};
  EXPECT_EQ(texCoordsOf([] { glEvalMesh1(GL_POINT, 3, 3); }), curveEnd);
  EXPECT_EQ(texCoordsOf([] { glBegin(GL_POINTS), glEvalPoint1(3), glEnd(); }), curveEnd);
  EXPECT_EQ(texCoordsOf([] { glEvalMesh2(GL_POINT, 3, 3, 3, 3); }), patchEnd);
  EXPECT_EQ(texCoordsOf([] { glBegin(GL_POINTS), glEvalPoint2(3, 3), glEnd(); }), patchEnd);
}

TEST_F(EvaluatorTest, AttributesAreCurrentOnlyForTheirVertex) {
  const GLfloat colors[] = {0, 0, 1, 1, 0, 0.8f, 1, 0.2f}, narrow[] = {9, 9}, wide[] = {0, 2, 4, 6};
  // This domain runs from 1 down to 0, so u = 0.75 lies a quarter of the way along and gives green
  // 0.2 and alpha 0.8.
  glMap1f(GL_MAP1_COLOR_4, 1, 0, 4, 2, colors);
  glMap1f(GL_MAP1_TEXTURE_COORD_1, 0, 1, 1, 2, narrow);
  // Of the two enabled texture maps the one with more coordinates wins: 0.75 in [0, 2] is 0.375 of
  // the way, which gives 1.5 and 3.5 instead of 9.
  glMap1f(GL_MAP1_TEXTURE_COORD_2, 0, 2, 2, 2, wide);
  for (GLenum map : {GL_MAP1_COLOR_4, GL_MAP1_TEXTURE_COORD_1, GL_MAP1_TEXTURE_COORD_2}) glEnable(map);
  glColor3ub(255, 0, 0);
  glTexCoord3f(7, 7, 7);
  const auto vertices = FeedbackVertices([] { glBegin(GL_POINTS), glEvalCoord1f(0.75), glVertex2f(1, 1), glEnd(); });
  EXPECT_TRUE(FloatsNear(vertices.at(0).color, {0, 0.2f, 1, 0.8f}));
  EXPECT_TRUE(FloatsNear(vertices.at(0).texCoord, {1.5, 3.5, 0, 1}));
  EXPECT_TRUE(FloatsNear(vertices.at(1).color, {1, 0, 0, 1}));
  EXPECT_TRUE(FloatsNear(vertices.at(1).texCoord, {7, 7, 7, 1}));

  glEnable(GL_LIGHTING);
  // The mode is set before the enable, which would otherwise copy the current red into the ambient
  // and diffuse entries. With no light on, the result is the emission plus an ambient part of 0.2
  // * 0.2, which is 10 of 255.
  glColorMaterial(GL_FRONT, GL_EMISSION);
  glEnable(GL_COLOR_MATERIAL);
  const auto lit = FeedbackVertices([] { glBegin(GL_POINTS), glEvalCoord1f(1), glVertex2f(1, 1), glEnd(); });
  EXPECT_TRUE(FloatsNear(lit.at(0).color, {10 / 255.f, 10 / 255.f, 1, 1}));
  EXPECT_TRUE(FloatsNear(lit.at(1).color, {1, 10 / 255.f, 10 / 255.f, 1}));
}

// The expected lists fix the order as well as the positions. Points run through v within each u;
// lines and filled strips go from high v to low.
TEST_F(EvaluatorTest, MeshesWalkTheGrid) {
  EXPECT_TRUE(FloatsNear(PointsOf([] { glEvalMesh2(GL_POINT, 1, 2, 0, 1); }), {20, 0, 20, 20, 40, 0, 40, 20}));
  // clang-format off
  EXPECT_TRUE(FloatsNear(PointsOf([] { glEvalMesh2(GL_LINE, 0, 2, 0, 1); }),
                         {0, 20, 0, 0,     0, 0, 20, 0,     0, 20, 20, 20,
                          20, 20, 20, 0,   20, 0, 40, 0,    20, 20, 40, 20,
                          40, 20, 40, 0}));
  // clang-format on
  const auto strip = [] { DrawPrimitive(GL_QUAD_STRIP, {{20, 20}, {40, 20}, {20, 0}, {40, 0}}); };
  EXPECT_TRUE(FloatsNear(PointsOf([] { glEvalMesh2(GL_FILL, 1, 2, 0, 1); }), PointsOf(strip)));
}

TEST_F(EvaluatorTest, ALongColoredMeshEqualsItsPoints) {
  const GLfloat colors[] = {1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 1, 1, 1, 1, 0};
  glMap2f(GL_MAP2_COLOR_4, 0, 4, 8, 2, 0, 2, 4, 2, colors);
  glEnable(GL_MAP2_COLOR_4);
  constexpr int kColumns = 1100;
  glMapGrid2d(2, 0, 4, kColumns, 0, 2);
  const auto byPoints = [] {
    for (int i = 0; i < 2; ++i) {
      glBegin(GL_QUAD_STRIP);
      for (int j = kColumns; j >= 0; --j) glEvalPoint2(i, j), glEvalPoint2(i + 1, j);
      glEnd();
    }
  };
  const Floats mesh = FeedbackValues(GL_3D_COLOR, [] { glEvalMesh2(GL_FILL, 0, 2, 0, kColumns); });
  // Two strips of 1100 quads give 4400 triangles. Each is a token, a count and three vertices of
  // seven values: 1 + 1 + 21 = 23.
  EXPECT_EQ(mesh.size(), 4u * kColumns * 23);
  EXPECT_TRUE(mesh == FeedbackValues(GL_3D_COLOR, byPoints));

  const auto lines = FeedbackVertices([] { glEvalMesh2(GL_LINE, 1, 2, 0, 1); });
  // The last line ends at u = 4, v = 0, where the colour map is blue.
  EXPECT_TRUE(FloatsNear(lines.at(lines.size() - 1).color, {0, 0, 1, 1}));
}

TEST_F(EvaluatorTest, NormalsComeFromTheMapOrTheSurface) {
  const auto red = [] {
    return FeedbackVertices([] { glBegin(GL_POINTS), glEvalCoord2f(0.5, 0.5), glEnd(); }).at(0).color[0] * 255;
  };
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  const GLfloat normal[] = {0, 0.866f, 0.5};
  glMap2f(GL_MAP2_NORMAL, 0, 1, 3, 1, 0, 1, 3, 1, normal);
  glEnable(GL_MAP2_NORMAL);
  // The default light shines along z, so a normal with z = 0.5 gives 0.5 * 0.8 diffuse plus 0.04
  // ambient, and 0.44 * 255 is about 112.
  EXPECT_NEAR(red(), 112, 0.01);

  // Unevenly weighted points of the plane z = 4x / 3, whose normal is (-0.8, 0, 0.6).
  const GLfloat rational[] = {0,    0, 0,    1, 0,    2, 0,    2, 0.9f, 0, 1.2f, 3,
                              0.3f, 1, 0.4f, 1, 0.6f, 0, 0.8f, 1, 1.2f, 2, 1.6f, 2};
  glMap2f(GL_MAP2_VERTEX_4, 0, 1, 8, 3, 0, 1, 4, 2, rational);
  glEnable(GL_MAP2_VERTEX_4);
  glEnable(GL_AUTO_NORMAL);
  // The map with four coordinates wins over the one with three, and the surface's own normal over
  // the normal map: 0.6 * 0.8 + 0.04 = 0.52.
  EXPECT_NEAR(red(), 132, 0.01);
  glDisable(GL_MAP2_VERTEX_4);
  // This falls back to the flat patch from SetUp(), whose normal is (0, 0, 1): 0.84 * 255 is about
  // 214.
  EXPECT_NEAR(red(), 214, 0.01);
  EXPECT_EQ(GetFloats(GL_CURRENT_NORMAL, 3), (Floats{0, 0, 1}));
}

TEST_F(EvaluatorTest, QueriesGiveThePackedMap) {
  EXPECT_EQ(MapOf(GL_MAP2_VERTEX_3, GL_COEFF, 12), (Floats{0, 0, 0, 0, 20, 0, 40, 0, 0, 40, 20, 0}));
  EXPECT_EQ(MapOf(GL_MAP2_VERTEX_3, GL_ORDER, 2), (Floats{2, 2}));
  EXPECT_EQ(MapOf(GL_MAP2_VERTEX_3, GL_DOMAIN, 4), (Floats{0, 4, 0, 2}));
  // No test code has set this map here, so its initial state shows: a single point, (0, 0, 1).
  EXPECT_EQ(MapOf(GL_MAP1_NORMAL, GL_COEFF, 3), (Floats{0, 0, 1}));
  EXPECT_EQ(MapOf(GL_MAP1_NORMAL, GL_ORDER, 1), Floats{1});

  const GLdouble index[] = {-2.5};
  GLint rounded = 0;
  glMap1d(GL_MAP1_INDEX, 0, 1, 1, 1, index);
  glGetMapiv(GL_MAP1_INDEX, GL_COEFF, &rounded);
  // The half must round away from zero; rounding to even would give -2.
  EXPECT_EQ(rounded, -3);
}

TEST_F(EvaluatorTest, FailingCommandsChangeNothing) {
  GLfloat points[200] = {};
  const std::pair<std::function<void()>, GLenum> kCases[] = {
      {[&] { glMap1f(GL_MAP2_VERTEX_3, 0, 1, 3, 2, points); }, GL_INVALID_ENUM},
      {[&] { glMap1f(GL_MAP1_VERTEX_3, 1, 1, 3, 2, points); }, GL_INVALID_VALUE},
      {[&] { glMap1f(GL_MAP1_VERTEX_3, 0, 1, 3, 31, points); }, GL_INVALID_VALUE},
      {[&] { glMap1f(GL_MAP1_VERTEX_3, 0, 1, 2, 2, points); }, GL_INVALID_VALUE},
      {[&] { glMap2f(GL_MAP2_VERTEX_3, 0, 1, 3, 1, 0, 1, 2, 1, points); }, GL_INVALID_VALUE},
      {[&] { glMap2f(GL_MAP2_VERTEX_3, 0, 1, 3, 1, 0, 1, 3, 0, points); }, GL_INVALID_VALUE},
      {[&] { machine().faults().Fail(sim::Call::kAllocation), glMap1f(GL_MAP1_VERTEX_3, 0, 1, 3, 5, points); },
       GL_OUT_OF_MEMORY},
      {[] { glEvalMesh1(GL_FILL, 0, 1); }, GL_INVALID_ENUM},
      {[] { glBegin(GL_POINTS), glEvalMesh2(GL_FILL, 0, 1, 0, 1), glEnd(); }, GL_INVALID_OPERATION},
      {[&] { glGetMapfv(GL_MAP1_VERTEX_3, GL_COLOR, points); }, GL_INVALID_ENUM},
  };
  for (const auto& [command, error] : kCases) {
    command();
    EXPECT_GL_ERROR(error);
  }
  // The refused definitions were aimed at these two maps, so one that was stored in part would
  // show here.
  EXPECT_EQ(MapOf(GL_MAP1_VERTEX_3, GL_COEFF, 9), (Floats{8, 8, 0, 32, 56, 0, 56, 8, 0}));
  EXPECT_EQ(MapOf(GL_MAP2_VERTEX_3, GL_ORDER, 2), (Floats{2, 2}));
}

TEST_F(EvaluatorTest, AnEvaluatedQReachesBothRasterizers) {
  const GLfloat corners[] = {8, 8, 0, 8, 56, 0, 56, 8, 0, 56, 56, 0};
  // A map of order 1 by 1 gives the same coordinate all over the patch. Divided by q it is (0.75,
  // 0.25).
  const GLfloat texCoord[] = {2.25f, 0.75f, 0, 3};  // the green texel, and the blue one if q is lost
  glMap2f(GL_MAP2_VERTEX_3, 0, 1, 6, 2, 0, 1, 3, 2, corners);
  glMap2f(GL_MAP2_TEXTURE_COORD_4, 0, 1, 4, 1, 0, 1, 4, 1, texCoord);
  glMapGrid2f(1, 0, 1, 1, 0, 1);
  glEnable(GL_MAP2_TEXTURE_COORD_4);
  UseQuadrantTexture();
  for (const Path path : kPaths) {
    UsePath(path);
    ClearTo(kBlack);
    glEvalMesh2(GL_FILL, 0, 1, 0, 1);
    EXPECT_TRUE(ShowsRect(Present(), {8, 8, 48, 48}, kGreen)) << path;
  }
}

}  // namespace
