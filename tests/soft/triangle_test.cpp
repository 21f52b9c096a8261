/*
 * Checks which pixels triangles touch and what colour, depth, fog and coverage those pixels get.
 * The tests open a machine, set GL state and draw, then compare the picture with a rule worked out
 * per pixel, with another picture or with a count. The jittered mesh serves the two tests of
 * shared edges, where XOR or additive blending turns gaps and double hits into wrong colours. The
 * shaded triangle serves the two tests that depend on interpolated depth.
 */
#include <array>
#include <random>

#include "tests/soft/soft_test.h"

namespace {

using SoftTriangleTest = SoftTest;

// Covers the window with triangles whose inner vertices lie anywhere.
void DrawJitteredMesh() {
  constexpr int kCells = 4, kCell = kSize / kCells;
  std::mt19937 random(7);
  std::array<std::array<std::array<float, 2>, kCells + 1>, kCells + 1> grid;
  // An inner index moves by -4 to 3.992 pixels, as random() % 1000 is at most 999 and 999 / 125 is
  // 7.992. Indices 0 and kCells stay put, so border vertices slide only along the border and the
  // mesh still fills the window.
  const auto jitter = [&](int i) { return i * kCell + (i % kCells != 0 ? (random() % 1000) / 125.0f - 4 : 0); };
  for (int row = 0; row <= kCells; ++row) {
    for (int column = 0; column <= kCells; ++column) grid[row][column] = {jitter(column), jitter(row)};
  }
  for (int row = 0; row < kCells; ++row) {
    // Neighbouring strips take their common vertices from the same grid entries, so shared edges
    // have identical end points.
    glBegin(GL_TRIANGLE_STRIP);
    for (int column = 0; column <= kCells; ++column) {
      glVertex2fv(grid[row][column].data());
      glVertex2fv(grid[row + 1][column].data());
    }
    glEnd();
  }
}

void DrawShadedTriangle() {
  glBegin(GL_TRIANGLES);
  SetColor(kRed);
  glVertex3f(2.25f, 3.5f, -0.9f);
  SetColor(kGreen);
  glVertex3f(61.75f, 14.25f, 0.7f);
  SetColor(kBlue);
  glVertex3f(20.5f, 60.75f, 0.1f);
  glEnd();
}

TEST_F(SoftTriangleTest, NeighboursDrawEveryPixelExactlyOnce) {
  OpenSoft();
  glEnable(GL_COLOR_LOGIC_OP);
  // XOR with white flips a pixel: drawn once it changes, left out or drawn twice it does not. The
  // square is white beforehand, so it has to end black while the rest turns white.
  glLogicOp(GL_XOR);
  glRecti(4, 4, 12, 12);
  EXPECT_TRUE(ShowsRect(ReadBack(), {4, 4, 8, 8}, kWhite));
  DrawJitteredMesh();
  EXPECT_TRUE(ShowsRect(ReadBack(), {4, 4, 8, 8}, kBlack, kWhite));
}

TEST_F(SoftTriangleTest, ShadingAndDepthAgreeWithTheChip) {
  for (int bits : {16, 32}) {
    for (GLenum model : {GL_SMOOTH, GL_FLAT}) {
      sim::Image images[2];
      for (Path path : kPaths) {
        Open({.bits = bits, .format = {.depthBits = bits == 16 ? 16 : 24, .stencil = false}, .path = path});
        ClearTo(kBlack);
        glEnable(GL_DEPTH_TEST);
        glShadeModel(model);
        Quad(0, 0, kSize, 40);
        DrawShadedTriangle();
        images[path == Path::kSoftware] = Present();
      }
      // Without this, two empty pictures would pass as agreement.
      EXPECT_GT(images[0].Count(kWhite), 1000);
      EXPECT_TRUE(SameImage(images[1], images[0], bits == 16 ? 9 : 1, 2)) << bits << " bits, model " << model;
    }
  }
}

TEST_F(SoftTriangleTest, TheScissorBoxLimitsBothBuffers) {
  for (bool smooth : {false, true}) {
    OpenSoft();
    glDrawBuffer(GL_FRONT_AND_BACK);
    // This clear has to precede the scissor test, because glClear obeys the box and would leave
    // the surroundings as they were.
    ClearTo(kBlue);
    glEnable(GL_SCISSOR_TEST);
    glScissor(38, 8, 4, 5);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    if (smooth) glEnable(GL_POLYGON_SMOOTH);
    SetColor(kRed);
    FillWindow();
    EXPECT_TRUE(ShowsRect(Front(), {38, 8, 4, 5}, kMagenta, kBlue)) << smooth;
    EXPECT_TRUE(ShowsRect(ReadBack(), {38, 8, 4, 5}, kMagenta, kBlue)) << smooth;
  }
}

TEST_F(SoftTriangleTest, DepthValuesDoNotDependOnTheScissorBox) {
  OpenSoft();
  glEnable(GL_DEPTH_TEST);
  DrawShadedTriangle();
  const sim::Image whole = ReadBack();

  // The depths of the first drawing have to stay, so only colour is cleared, and that before the
  // scissor box can limit it. With GL_EQUAL a pixel then reappears only if the clipped drawing
  // computes exactly the same depth again.
  glClear(GL_COLOR_BUFFER_BIT);
  glDepthFunc(GL_EQUAL);
  glEnable(GL_SCISSOR_TEST);
  glScissor(43, 0, 21, 25);
  DrawShadedTriangle();
  EXPECT_TRUE(ImageIs(
      ReadBack(), [&](int x, int y) { return x >= 43 && y < 25 ? whole.At(x, y) : kBlack; }, 1));
}

TEST_F(SoftTriangleTest, TheStippleIsAnchoredAtTheWindowsLowerLeftCorner) {
  OpenSoft({.height = 50});
  std::array<GLubyte, 128> pattern{};
  // Sets one bit per row, on the diagonal: row 10 gets 0x20 in byte 41, which is column 10. Row 5
  // stays empty as a marker. A height of 50 is no multiple of 32, so counting rows from the top
  // would shift the pattern.
  for (int row = 0; row < 32; ++row) pattern[row * 4 + row / 8] = row == 5 ? 0 : 0x80 >> row % 8;
  glPolygonStipple(pattern.data());
  glRecti(3, 0, kSize, 50);
  EXPECT_TRUE(
      ImageIs(ReadBack(), [](int x, int y) { return x >= 3 && x % 32 == y % 32 && y % 32 != 5 ? kWhite : kBlack; }));
}

TEST_F(SoftTriangleTest, CullingFollowsTheWinding) {
  const struct {
    GLenum cull, front;
    bool drawn;
  } kCases[] = {{GL_BACK, GL_CCW, true},
                {GL_BACK, GL_CW, false},
                {GL_FRONT, GL_CCW, false},
                {GL_FRONT, GL_CW, true},
                {GL_FRONT_AND_BACK, GL_CCW, false}};
  OpenSoft();
  glEnable(GL_CULL_FACE);
  for (const auto& [cull, front, drawn] : kCases) {
    ClearTo(kBlack);
    glCullFace(cull);
    glFrontFace(front);
    FillWindow();
    EXPECT_EQ(ReadBack().Count(kWhite), drawn ? kSize * kSize : 0) << cull << ' ' << front;
  }
}

TEST_F(SoftTriangleTest, FogBlendsEveryKindOfPrimitive) {
  for (GLenum model : {GL_SMOOTH, GL_FLAT}) {
    OpenSoft();
    glShadeModel(model);
    const GLfloat blue[] = {0, 0, 1, 1};
    glEnable(GL_FOG);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogfv(GL_FOG_COLOR, blue);
    SetColor(kRed);
    // Linear fog runs from 0 to 1 by default, so at distance 0.25 the fragment keeps three
    // quarters: red 191.25 and blue 63.75, within the tolerance of 1.
    DrawOverProbes(-0.25f);
    for (int at : kProbes) EXPECT_TRUE(ColorNear(ReadBack().At(at, at), Rgb(191, 0, 64), 1)) << model << ' ' << at;
  }
}

TEST_F(SoftTriangleTest, SmoothEdgesPutTheirCoverageInAlpha) {
  OpenSoft();
  glEnable(GL_POLYGON_SMOOTH);
  Quad(8, 8, 16.5f, 32);
  EXPECT_EQ(ArgbAt(7, 24), 0u);
  EXPECT_EQ(ArgbAt(8, 24), 0xFFFFFFFF);
  EXPECT_EQ(ArgbAt(23, 24), 0xFFFFFFFF);
  // The quad ends at 8 + 16.5 = 24.5, so half of this pixel is covered. Half of 255 rounds to
  // 0x80, and the colour itself stays white.
  EXPECT_EQ(ArgbAt(24, 24), 0x80FFFFFF);
  EXPECT_EQ(ArgbAt(25, 24), 0u);
}

// A sixteenth of the colour is a whole number, so the shares add up exactly.
TEST_F(SoftTriangleTest, SmoothNeighboursAddUpWithoutSeams) {
  OpenSoft();
  glEnable(GL_POLYGON_SMOOTH);
  glEnable(GL_BLEND);
  // Each triangle adds its colour times its coverage, so shares of 4/16 and 12/16 give 40 + 120 =
  // 160. An overlap shows as well, since 160 leaves room below saturation.
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  SetColor(Rgb(160, 160, 160));
  DrawJitteredMesh();
  EXPECT_TRUE(ImageIs(ReadBack().Crop({0, 1, kSize, kSize - 2}), [](int, int) { return Rgb(160, 160, 160); }));
}

TEST_F(SoftTriangleTest, WildVerticesStayInsideTheScissorBox) {
  for (bool smooth : {false, true}) {
    OpenSoft();
    glHint(GL_CLIP_VOLUME_CLIPPING_HINT_EXT, GL_FASTEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);
    glEnable(GL_SCISSOR_TEST);
    glScissor(8, 8, 16, 16);
    for (GLenum capability : {GL_POINT_SMOOTH, GL_LINE_SMOOTH, GL_POLYGON_SMOOTH})
      (smooth ? glEnable : glDisable)(capability);

    // 10.5 and 10.500001 are neighbouring floats, which makes for extremely thin shapes.
    const float values[] = {0, 10.5f, 10.500001f, 63, -3000, 4e6f, -4e6f, 1e30f, INFINITY, NAN};
    std::mt19937 random(1);
    const auto any = [&] { return values[random() % std::size(values)]; };
    for (GLenum mode : {GL_POINTS, GL_LINES, GL_TRIANGLES}) {
      glBegin(mode);
      for (int i = 0; i < 600; ++i) glVertex3f(any(), any(), i % 2 ? 0 : any());
      glEnd();
    }
    const sim::Image image = ReadBack();
    const int inside = 16 * 16 - image.Crop({8, 8, 16, 16}).Count(kBlack);
    EXPECT_GT(inside, 0);
    // If the whole window has as many coloured pixels as the box, none lies outside it.
    EXPECT_EQ(kSize * kSize - image.Count(kBlack), inside) << smooth;
  }
}

}  // namespace
