// Matrix commands and stacks, the viewport, the depth range, the scissor box and the clip-plane equations.
#include <climits>

#include "tests/geom/feedback_capture.h"

namespace {

// Checks matrix and window state in two ways: by reading it back with queries, and by sending a
// point through feedback to see where it lands. WindowOf gives that window position, and
// StoredPlane sets a clip plane and reads back what was kept of it. The default projection maps
// object units to the pixels of a 64 by 64 window, with z = 1 at depth 0, so expected positions
// can be worked out directly. The scissor tests draw instead and compare the window.
class MatrixTest : public GlTest {
 protected:
  void SetUp() override { Open(); }

  static Floats WindowOf(const Floats& point) {
    return FeedbackVertices([&] { DrawPrimitive(GL_POINTS, {point}); }).at(0).position;
  }

  static Floats StoredPlane(std::array<GLdouble, 4> plane) {
    // The plane is converted to eye space as it is set, so the query gives the transformed
    // equation. It is not enabled, and so clips nothing. The by-value parameter doubles as the
    // output.
    glClipPlane(GL_CLIP_PLANE3, plane.data());
    glGetClipPlane(GL_CLIP_PLANE3, plane.data());
    return {plane.begin(), plane.end()};
  }
};

TEST_F(MatrixTest, CommandsMultiplyFromTheRight) {
  // Matrices are listed column by column. The 0.5 falls in the bottom row, so this matrix is not
  // affine and exercises the general product.
  const GLdouble shear[] = {1, 0, 0, 0, 2, 1, 0, 0, 0, 0, 1, 0.5, 0, 0, 0, 1};
  const struct {
    std::function<void()> apply;
    Floats expected;
  } kCases[] = {
      {[] { glTranslatef(1, 2, 3), glScaled(2, 3, 4); }, {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 1, 2, 3, 1}},
      {[] { glScalef(2, 3, 4), glTranslated(1, 2, 3); }, {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 2, 6, 12, 1}},
      {[] { glRotatef(90, 0, 0, 5); }, {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
      {[] { glRotated(120, 1, 1, 1); }, {0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 1}},
      {[] { glRotatef(60, 0, 0, 0); }, {0.5, 0, 0, 0, 0, 0.5, 0, 0, 0, 0, 0.5, 0, 0, 0, 0, 1}},
      {[] { glFrustum(-1, 3, -2, 6, 2, 6); }, {1, 0, 0, 0, 0, 0.5, 0, 0, 0.5, 0.5, -2, -1, 0, 0, -6, 0}},
      {[] { glOrtho(-1, 3, -2, 6, 2, 6); }, {0.5, 0, 0, 0, 0, 0.25, 0, 0, 0, 0, -0.5, 0, -0.5, -0.5, -2, 1}},
      {[&] { glScalef(3, 1, 1), glMultMatrixd(shear); }, {3, 0, 0, 0, 6, 1, 0, 0, 0, 0, 1, 0.5, 0, 0, 0, 1}},
      {[&] { glScalef(3, 1, 1), glLoadMatrixd(shear); }, {1, 0, 0, 0, 2, 1, 0, 0, 0, 0, 1, 0.5, 0, 0, 0, 1}},
  };
  for (const auto& [mode, query] : {std::pair{GL_MODELVIEW, GL_MODELVIEW_MATRIX},
                                    {GL_PROJECTION, GL_PROJECTION_MATRIX},
                                    {GL_TEXTURE, GL_TEXTURE_MATRIX}}) {
    glMatrixMode(mode);
    for (const auto& [apply, expected] : kCases) {
      glLoadIdentity();
      apply();
      EXPECT_TRUE(FloatsNear(GetFloats(query, 16), expected));
    }
  }
}

TEST_F(MatrixTest, StacksHaveTheirDepths) {
  for (const auto& [mode, depth] : {std::pair{GL_MODELVIEW, 32}, {GL_PROJECTION, 2}, {GL_TEXTURE, 10}}) {
    glMatrixMode(mode);
    // The initial matrix counts towards the depth, so one push fewer fits. The overflowing push
    // must not change the depth, or the pops below would not reach the bottom exactly.
    for (int i = 1; i < depth; ++i) glPushMatrix();
    EXPECT_GL_ERROR(GL_NO_ERROR);
    glPushMatrix();
    EXPECT_GL_ERROR(GL_STACK_OVERFLOW);
    for (int i = 1; i < depth; ++i) glPopMatrix();
    EXPECT_GL_ERROR(GL_NO_ERROR);
    glPopMatrix();
    EXPECT_GL_ERROR(GL_STACK_UNDERFLOW);
  }
}

TEST_F(MatrixTest, PopsMeetTheProjectionInForce) {
  glTranslatef(4, 0, 0);
  glPushMatrix();
  glTranslatef(0, 8, 0);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glScalef(2, 2, 1);
  // The modelview takes (1, 1) to (5, 9), and the projection's scale doubles it to (10, 18).
  EXPECT_TRUE(FloatsNear(WindowOf({1, 1}), {10, 18, 0.5, 1}));
  glMatrixMode(GL_MODELVIEW);
  // The modelview was pushed under another projection. After the pop, (5, 1) must be doubled by
  // the present one, so a combined matrix saved with the push would be wrong.
  glPopMatrix();
  EXPECT_TRUE(FloatsNear(WindowOf({1, 1}), {10, 2, 0.5, 1}));
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  // With the scale gone, the modelview's first translation alone remains.
  EXPECT_TRUE(FloatsNear(WindowOf({1, 1}), {5, 1, 0.5, 1}));
}

TEST_F(MatrixTest, APoppedTextureMatrixAppliesAgain) {
  const auto texCoord = [] { return FeedbackVertices([] { DrawPrimitive(GL_POINTS, {{1, 1}}); }).at(0).texCoord; };
  glTexCoord2f(1, 2);
  glMatrixMode(GL_TEXTURE);
  glTranslatef(3, 0, 0);
  glPushMatrix();
  glLoadIdentity();
  const auto vertices = FeedbackVertices([] {
    DrawPrimitive(GL_POINTS, {{1, 1}});
    // The pop falls between two draws of the same feedback run, with no other matrix call to bring
    // the translation by 3 back into use.
    glPopMatrix();
    DrawPrimitive(GL_POINTS, {{1, 1}});
  });
  EXPECT_TRUE(FloatsNear(vertices.at(0).texCoord, {1, 2, 0, 1}));
  EXPECT_TRUE(FloatsNear(vertices.at(1).texCoord, {4, 2, 0, 1}));

  glActiveTextureARB(GL_TEXTURE1_ARB);
  // Scales the stack of unit 1, while the feedback reports the coordinate of unit 0.
  glScalef(5, 5, 5);
  EXPECT_TRUE(FloatsNear(texCoord(), {4, 2, 0, 1})) << "each unit has its own stack";
}

TEST_F(MatrixTest, PlanesGoThroughTheInverse) {
  glTranslatef(0, 0, -5);
  // The object plane z = 0 lies at eye z = -5, so its equation becomes z + 5 = 0.
  EXPECT_TRUE(FloatsNear(StoredPlane({0, 0, 1, 0}), {0, 0, 1, 5}));
  glRotatef(90, 0, 1, 0);
  glScalef(2, 1, 1);
  // The scale halves x to 0.5, the rotation turns that part to -0.5 in z, and the translation
  // takes 2.5 from the constant 3.
  EXPECT_TRUE(FloatsNear(StoredPlane({1, 1, 0, 3}), {0, 1, -0.5, 0.5}));

  const Floats affine = GetFloats(GL_MODELVIEW_MATRIX, 16);
  // Loading the same sixteen values discards how they were built, and the plane must come out
  // equal.
  glLoadMatrixf(affine.data());
  EXPECT_TRUE(FloatsNear(StoredPlane({1, 1, 0, 3}), {0, 1, -0.5, 0.5})) << "as a general matrix";
  glScalef(0, 1, 1);
  EXPECT_TRUE(FloatsNear(StoredPlane({1, 1, 0, 3}), {0, 1, -0.5, 0.5})) << "a singular matrix keeps the old inverse";
  glLoadIdentity();
  glTranslatef(0, 0, -5);
  EXPECT_TRUE(FloatsNear(StoredPlane({0, 0, 1, 0}), {0, 0, 1, 5}));
  glScalef(0, 1, 1);
  EXPECT_TRUE(FloatsNear(StoredPlane({0, 0, 1, 0}), {0, 0, 1, 5})) << "also when the matrix is affine";

  // The frustum takes its near plane, z = -2, to z + w = 0.
  glLoadIdentity();
  glFrustum(-1, 3, -2, 6, 2, 6);
  EXPECT_TRUE(FloatsNear(StoredPlane({0, 0, -3, -6}), {0, 0, 1, 1}));
}

TEST_F(MatrixTest, ViewportAndDepthRangeMapToTheWindow) {
  glViewport(8, -4, 32, 16);
  glDepthRange(0.75, 0.25);
  // x is 8 + 32 * 16 / 64 = 16 and y is -4 + 16 * 48 / 64 = 8. z = 0.5 is a quarter of the way
  // from near to far, so depth is 0.75 - 0.25 * 0.5 = 0.625.
  EXPECT_TRUE(FloatsNear(WindowOf({16, 48, 0.5}), {16, 8, 0.625, 1}));

  glViewport(0, 0, 4096, 100);
  // The width is cut to 2048 when it is stored, and the query shows the cut value.
  EXPECT_EQ(GetFloats(GL_VIEWPORT, 4), (Floats{0, 0, 2048, 100}));
}

TEST_F(MatrixTest, TheFarDepthStaysWithinTheDepthBuffer) {
  // The largest depth is one step of the buffer below 1, so 65535 / 65536 for 16 bits.
  for (const auto& [bits, maximum] : {std::pair{16, 1 - 0x1p-16f}, {24, 1 - 0x1p-24f}}) {
    Open({.bits = bits == 16 ? 16 : 32, .format = {.depthBits = bits, .stencil = false}});
    EXPECT_EQ(GetFloats(GL_DEPTH_RANGE, 2), (Floats{0, maximum}));
    // Both ends are clamped, and the reversed order is kept.
    glDepthRange(2, -1);
    EXPECT_EQ(GetFloats(GL_DEPTH_RANGE, 2), (Floats{maximum, 0}));
  }
}

TEST_F(MatrixTest, TheScissorBoxIsCutToTheWindow) {
  const struct {
    GLint x, y, width, height;
    sim::Rect painted;
  } kCases[] = {
      {10, 20, 5, 6, {10, 20, 5, 6}},
      {-5, 60, 10, 10, {0, 60, 5, 4}},
      {30, 40, INT_MAX, INT_MAX, {30, 40, 34, 24}},
      {-20, 0, 10, 10, {}},
      {10, 10, 0, 10, {}},
  };
  for (Path path : kPaths) {
    UsePath(path);
    for (const auto& [x, y, width, height, painted] : kCases) {
      // glClear obeys the scissor box, so the test must be off for the whole window to turn black.
      glDisable(GL_SCISSOR_TEST);
      ClearTo(kBlack);
      glScissor(x, y, width, height);
      glEnable(GL_SCISSOR_TEST);
      glRecti(0, 0, 64, 64);
      EXPECT_TRUE(ShowsRect(Present(), painted, kWhite)) << path << " " << x;
    }
  }
}

TEST_F(MatrixTest, SoftwareDrawingFollowsAViewportThatLeavesTheScissorBox) {
  UsePath(Path::kSoftware);
  ClearTo(kBlack);
  glEnable(GL_SCISSOR_TEST);
  glScissor(8, 8, 16, 16);
  glViewport(8, 8, 16, 16);
  // Here the viewport and the scissor box coincide, so cutting to either gives the same result.
  // The next viewport reaches beyond the box, and the second rectangle must still be cut to it.
  glRecti(0, 0, 64, 64);
  glViewport(-100, -100, 300, 300);
  glRecti(0, 0, 64, 64);
  EXPECT_TRUE(ShowsRect(Present(), {8, 8, 16, 16}, kWhite));
}

TEST_F(MatrixTest, BadArgumentsChangeNothing) {
  const GLdouble plane[4] = {};
  // The width 1e-60 is not zero as a double but becomes zero in single precision, and is refused
  // like an empty volume.
  const std::pair<std::function<void()>, GLenum> kCases[] = {
      {[] { glMatrixMode(GL_COLOR); }, GL_INVALID_ENUM},
      {[] { glOrtho(1, 1, 0, 1, 0, 1); }, GL_INVALID_VALUE},
      {[] { glFrustum(0, 1, 0, 1, 0, 1); }, GL_INVALID_VALUE},
      {[] { glFrustum(0, 1e-60, 0, 1, 1, 2); }, GL_INVALID_VALUE},
      {[] { glViewport(0, 0, -1, 1); }, GL_INVALID_VALUE},
      {[] { glScissor(0, 0, 1, -1); }, GL_INVALID_VALUE},
      {[&] { glClipPlane(GL_CLIP_PLANE0 + 6, plane); }, GL_INVALID_ENUM},
      {[] { glBegin(GL_POINTS), glScalef(2, 2, 2), glEnd(); }, GL_INVALID_OPERATION},
  };
  for (const auto& [command, error] : kCases) {
    command();
    EXPECT_GL_ERROR(error);
  }
  // The point still lands on its own coordinates, so the matrices and the viewport are as they
  // were.
  EXPECT_TRUE(FloatsNear(WindowOf({3, 4}), {3, 4, 0.5, 1}));
}

}  // namespace
