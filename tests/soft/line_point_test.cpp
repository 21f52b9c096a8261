/*
 * Checks which pixels software lines and points cover, and with what colour, stipple and alpha.
 * The tests draw with coordinates in pixels, where centres lie at halves, and compare the window
 * with a rectangle or with a formula for each pixel. Smooth primitives are judged by the alpha
 * buffer, which receives their coverage because blending is not enabled.
 */
#include "tests/soft/soft_test.h"

namespace {

using SoftLineTest = SoftTest;
using SoftPointTest = SoftTest;

TEST_F(SoftLineTest, ALineHasItsFirstPixelButNotItsLast) {
  const struct {
    // The longer side of every move is 21, so each line has 21 pixels. The shorter side advances
    // by whole pixels or thirds, never by halves, so the rounding below has no ties: for {21, 7},
    // pixel 10 is at (42, 35).
    int dx, dy;
  } kMoves[] = {{21, 0}, {-21, 0}, {0, 21}, {0, -21}, {21, 21}, {-21, 21}, {21, -21}, {21, 7}, {-21, -14}, {7, -21}};
  for (int bits : {16, 32}) {
    OpenSoft({.bits = bits});
    for (const auto& [dx, dy] : kMoves) {
      ClearTo(kBlack);
      Line(32.5f, 32.5f, 32.5f + dx, 32.5f + dy);
      const sim::Image image = ReadBack();
      EXPECT_EQ(image.Count(kWhite), 21) << dx << ' ' << dy;
      for (int i = 0; i < 21; ++i) {
        EXPECT_EQ(image.At(32 + std::lround(i * dx / 21.0), 32 + std::lround(i * dy / 21.0)), kWhite)
            << dx << ' ' << dy << " pixel " << i;
      }
    }
  }
}

TEST_F(SoftLineTest, EveryPassOfAWideLineHasTheSameStipple) {
  OpenSoft();
  glDrawBuffer(GL_FRONT_AND_BACK);
  ClearTo(kBlack);
  // Each pattern bit lasts two pixels, which makes 16 on and 16 off. A counter that ran on from
  // one row or buffer to the next would be 40 pixels, or 8 out of phase, further on.
  glLineStipple(2, 0x00FF);
  glLineWidth(3);
  glEnable(GL_SCISSOR_TEST);
  // The scissor cuts off row 11 of the rows 9 to 11, and two columns at the start, which must
  // still advance the stipple.
  glScissor(2, 0, kSize, 11);
  Line(0.5f, 10.5f, 40.5f, 10.5f);
  const auto expected = [](int x, int y) {
    return y >= 9 && y < 11 && x >= 2 && x < 40 && x % 32 < 16 ? kWhite : kBlack;
  };
  EXPECT_TRUE(ImageIs(ReadBack(), expected));
  EXPECT_TRUE(ImageIs(Front(), expected));
}

TEST_F(SoftLineTest, TheStippleRunsOnAlongAStripAndRestartsWithEachLine) {
  OpenSoft();
  glLineStipple(1, 0x000F);
  for (GLenum mode : {GL_LINE_STRIP, GL_LINES}) {
    ClearTo(kBlack);
    glBegin(mode);
    for (float x : {0.5f, 6.5f, 6.5f, 20.5f}) glVertex2f(x, 5.5f);
    glEnd();
    // The pattern lights 4 pixels of 16. In the strip the empty middle segment counts nothing, so
    // the next lit run starts at 16. As separate lines, the second one starts afresh at its own
    // first pixel, 6.
    const int second = mode == GL_LINES ? 6 : 16;
    EXPECT_TRUE(ImageIs(ReadBack(), [&](int x, int y) {
      return y == 5 && (x < 4 || (x >= second && x < second + 4)) ? kWhite : kBlack;
    })) << mode;
  }
}

TEST_F(SoftLineTest, ColoursRunFromEndToEndOrAreTheSecondEnds) {
  OpenSoft();
  for (GLenum model : {GL_SMOOTH, GL_FLAT}) {
    glShadeModel(model);
    glBegin(GL_LINES);
    SetColor(Rgb(200, 0, 0));
    glVertex2f(5.5f, 0.5f);
    SetColor(Rgb(0, 0, 200));
    glVertex2f(5.5f, 40.5f);
    glEnd();
    // Pixel 10 is a quarter of the way along the 40 pixels, so red is 200 * 0.75 = 150 and blue
    // 50.
    EXPECT_EQ(ReadBack().At(5, 10), model == GL_SMOOTH ? Rgb(150, 0, 50) : Rgb(0, 0, 200));
  }
}

TEST_F(SoftLineTest, SmoothLinesPutTheirCoverageInAlpha) {
  OpenSoft();
  glEnable(GL_LINE_SMOOTH);
  Line(10.5f, 4, 10.5f, 20);
  Line(20, 4, 20, 20);
  Line(30, 30, 30, 30);
  // Alternating bits, each held for four pixels, give runs of 4 on and 4 off.
  glLineStipple(4, 0x5555);
  Line(0, 40.5f, 32, 40.5f);

  EXPECT_EQ(AlphaAt(9, 10), 0);
  EXPECT_EQ(AlphaAt(10, 10), 255);
  EXPECT_EQ(AlphaAt(11, 10), 0);
  // A line of width 1 centred on x = 20 covers half of column 19 and half of column 20, hence 128
  // in each.
  EXPECT_EQ(AlphaAt(19, 10), 128);
  EXPECT_EQ(AlphaAt(20, 10), 128);
  EXPECT_EQ(AlphaAt(10, 2), 0);
  EXPECT_EQ(AlphaAt(10, 21), 0);
  // A line without length draws nothing.
  EXPECT_EQ(ReadBack().Crop({28, 28, 4, 4}).Count(kBlack), 16);
  for (int x = 0; x < 32; ++x) EXPECT_EQ(AlphaAt(x, 40), x % 8 < 4 ? 255 : 0) << x;
}

TEST_F(SoftLineTest, ASmoothLineCrossesTheWidestViewport) {
  OpenSoft();
  UsePixelSpace(2048, kSize);
  glEnable(GL_LINE_SMOOTH);
  Line(0, 10.5f, 2048, 10.5f);
  for (int x : {0, kSize - 1}) EXPECT_EQ(AlphaAt(x, 10), 255) << x;
}

TEST_F(SoftPointTest, APointIsASquareOfItsRoundedSize) {
  const struct {
    float size, at;
    // Odd sizes centre on the vertex's pixel: 3.4 rounds to 3, and 10.3 gives 9 to 11. Even sizes
    // centre on the nearest pixel corner, so 10.7 gives 10 and 11 but 10.3 gives 9 and 10. Size 5
    // at 1.5 starts at -1 and loses a row and a column to the window's edge.
    sim::Rect expected;
  } kCases[] = {{1, 10.9f, {10, 10, 1, 1}},  {2, 10.7f, {10, 10, 2, 2}}, {2, 10.3f, {9, 9, 2, 2}},
                {3.4f, 10.3f, {9, 9, 3, 3}}, {5, 1.5f, {0, 0, 4, 4}},    {1e6f, 10.5f, {0, 0, kSize, kSize}}};
  OpenSoft();
  for (const auto& [size, at, expected] : kCases) {
    ClearTo(kBlack);
    glPointSize(size);
    Point(at, at);
    EXPECT_TRUE(ShowsRect(ReadBack(), expected, kWhite)) << size << " at " << at;
  }
}

TEST_F(SoftPointTest, ASmoothPointIsADiscAroundItsVertex) {
  OpenSoft();
  glEnable(GL_POINT_SMOOTH);
  Point(10.5f, 10.5f);
  EXPECT_TRUE(ShowsRect(ReadBack(), {10, 10, 1, 1}, kWhite));
  // 191 is three quarters of 255, close to the disc's area of pi / 4.
  EXPECT_EQ(AlphaAt(10, 10), 191);

  ClearTo(kBlack);
  glPointSize(8);
  Point(30, 30);
  EXPECT_EQ(ReadBack().Bounds(kWhite), (sim::Rect{26, 26, 8, 8}));
  EXPECT_EQ(AlphaAt(30, 30), 255);
  EXPECT_EQ(AlphaAt(27, 27), AlphaAt(32, 32));
  // The nearest corner of this pixel is (27, 27), about 4.24 from the centre and so outside the
  // radius of 4.
  EXPECT_EQ(ReadBack().At(26, 26), kBlack);
}

}  // namespace
