// Where rectangles land: zoom, clipping and overlapping copies.
#include <cmath>
#include <numeric>
#include <random>

#include "tests/soft/pixel_fixture.h"

namespace {

class PixelZoomTest : public PixelTest {
 protected:
  int Between(int low, int high) { return low + static_cast<int>(random_() % (high - low + 1)); }

  // A quarter of the table is 1, and about a third of the results are negative, which mirrors the
  // image.
  float AnyZoom() {
    constexpr float kZooms[] = {1, 1, 1, 2, 3, 0.5f, 0.25f, 0.75f, 1.25f, 1.0625f, 0.9375f, 7.5f};
    return kZooms[random_() % std::size(kZooms)] * (random_() % 3 ? 1 : -1);
  }

  // Never where the edge of a pixel would meet the centre of another.
  float AnyPosition() { return Between(-4 * 16, 20 * 16) / 16.0f + 1 / 32.0f; }

 private:
  // Seeded by default and new with each test's fixture, so a failing round fails again on the next
  // run. One draw more or less changes the rounds after it.
  std::minstd_rand random_;
};

// Works out the expected window backwards, from each window pixel to the source pixel under its
// centre. Source pixels count up from 1 to at most 225, which fits a byte and leaves 0 for the
// background.
TEST_F(PixelZoomTest, EachPixelShowsTheSourcePixelOverItsCentre) {
  OpenSmall();
  for (int round = 0; round < 400; ++round) {
    const int width = Between(1, 15), height = Between(1, 15);
    const float left = AnyPosition(), bottom = AnyPosition(), zoomX = AnyZoom(), zoomY = AnyZoom();
    const int box[] = {Between(-2, 4), Between(-2, 4), Between(0, 20), Between(0, 20)};
    Bytes rgb, expected;
    for (int i = 0; i < width * height; ++i) rgb.insert(rgb.end(), 3, i + 1);
    rgb.shrink_to_fit();
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        // With left at 5.03125 and a zoom of -2, pixel 3 gives (3.5 - 5.03125) / -2 = 0.77, which
        // is column 0, and pixel 2 gives 1.27, which is column 1.
        const double column = std::floor((x + 0.5 - left) / zoomX), row = std::floor((y + 0.5 - bottom) / zoomY);
        const bool covered = column >= 0 && column < width && row >= 0 && row < height;
        const bool inBox = x >= box[0] && x < box[0] + box[2] && y >= box[1] && y < box[1] + box[3];
        expected.push_back(covered && inBox ? row * width + column + 1 : 0);
      }
    }

    // The scissor box of the previous round would limit the clear as well.
    glDisable(GL_SCISSOR_TEST);
    Clear();
    glEnable(GL_SCISSOR_TEST);
    glScissor(box[0], box[1], box[2], box[3]);
    glPixelZoom(zoomX, zoomY);
    MoveTo(left, bottom);
    // The three bytes of a pixel are equal, so both channel orders must show the same image.
    glDrawPixels(width, height, round % 2 ? GL_RGB : GL_BGR_EXT, GL_UNSIGNED_BYTE, rgb.data());
    ASSERT_EQ(Read<uint8_t>(kSize, kSize, GL_RED, GL_UNSIGNED_BYTE), expected) << "round " << round;
  }
}

TEST_F(PixelZoomTest, CopiesEqualAReadFollowedByADraw) {
  OpenSmall();
  for (int round = 0; round < 1500; ++round) {
    const int width = Between(1, 16), height = Between(1, 16);
    // The source stays inside the window, because glReadPixels leaves pixels outside it undefined.
    const int x = Between(0, kSize - width), y = Between(0, kSize - height);
    // Quarters of a pixel bring the ties in.
    const float left = Between(0, 64) / 4.0f, bottom = Between(-8, 72) / 4.0f, zoomX = AnyZoom(), zoomY = AnyZoom();
    const auto prepare = [&] {
      DrawPattern();
      glPixelZoom(zoomX, zoomY);
      MoveTo(left, bottom);
    };
    prepare();
    // The block is read whole before anything is drawn, so an overlap of source and target cannot
    // disturb it. The copy below has to give the same result without that help.
    Bytes block(4 * width * height);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, block.data());
    glDrawPixels(width, height, GL_RGBA, GL_UNSIGNED_BYTE, block.data());
    const Bytes expected = ReadAll();

    prepare();
    glCopyPixels(x, y, width, height, GL_COLOR);
    ASSERT_TRUE(ReadAll() == expected) << "round " << round;
  }
}

TEST_F(PixelZoomTest, LongRowsKeepTheirOrderWithAndWithoutFragmentTests) {
  constexpr int kWidth = 256;
  Open({.width = kWidth, .height = 4});
  Bytes ramp(kWidth);
  std::iota(ramp.begin(), ramp.end(), 0);
  for (int y = 0; y < 4; ++y) {
    const bool mirrored = y % 2;
    // Stays on for rows 2 and 3, so that both directions are drawn with the test and without it.
    if (y == 2) glEnable(GL_ALPHA_TEST);
    glRasterPos2i(0, y);
    // An empty bitmap only moves the raster position, here to the right edge without a clipping
    // test. From there a zoom of -1 puts value 10 on pixel 245.
    glBitmap(0, 0, 0, 0, mirrored ? kWidth : 0, 0, nullptr);
    glPixelZoom(mirrored ? -1 : 1, 1);
    glDrawPixels(kWidth, 1, GL_BLUE, GL_UNSIGNED_BYTE, ramp.data());
  }
  EXPECT_TRUE(ImageIs(ReadBack(), [](int x, int y) { return Rgb(0, 0, y % 2 ? kWidth - 1 - x : x); }));
}

TEST_F(PixelZoomTest, ACopyFromOutsideTheWindowMovesOnlyWhatIsInside) {
  OpenSmall();
  DrawPattern();
  glPixelZoom(2, 2);
  MoveTo(6, 4);
  // Only window pixel (0, 0) is inside, as column 2 and row 3 of the source. It lands on 6 + 2 * 2
  // = 10 and 4 + 3 * 2 = 10, two pixels wide and high, and it is black.
  glCopyPixels(-2, -3, 3, 4, GL_COLOR);
  EXPECT_TRUE(ImageIs(
      ReadBack(), [](int x, int y) { return x / 2 == 5 && y / 2 == 5 ? kBlack : Rgb(16 * x, 16 * y, x + 16 * y); }));
}

TEST_F(PixelZoomTest, DepthAndStencilAreCopiedUnderAZoom) {
  OpenSmall();
  // Depth is written only while the depth test is on, hence a test that always passes.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_ALWAYS);
  const Bytes values{10, 20, 30, 40};
  for (auto [type, format] : {std::pair{GL_DEPTH, GL_DEPTH_COMPONENT}, {GL_STENCIL, GL_STENCIL_INDEX}}) {
    // At 0.5 the centre of pixel 0 falls on 0.5 / 0.5 = 1 and takes the value 20, and pixel 1
    // takes the 40 at index 3. At 2 the 20 at index 1 must be read before a 10 replaces it.
    for (const auto& [zoom, expected] : {std::pair{0.5f, Bytes{20, 40, 30, 40}}, {2.0f, Bytes{10, 10, 20, 20}}}) {
      glPixelZoom(1, 1);
      glDrawPixels(4, 1, format, GL_UNSIGNED_BYTE, values.data());
      glPixelZoom(zoom, 1);
      glCopyPixels(0, 0, 4, 1, type);
      EXPECT_EQ(Read<uint8_t>(4, 1, format, GL_UNSIGNED_BYTE), expected) << type << " " << zoom;
    }
  }
}

TEST_F(PixelZoomTest, ExtremeZoomsAndPositionsStayInsideTheWindow) {
  OpenSmall();
  const Bytes white(kSize * 2048, 255);
  const auto draw = [&] {
    glDrawPixels(4, 4, GL_LUMINANCE, GL_UNSIGNED_BYTE, white.data());
    glCopyPixels(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, GL_COLOR);
    glCopyPixels(-5, -5, INT32_MAX, INT32_MAX, GL_COLOR);
  };
  // Cut to 32 bits, 2^32 would become 0 and bring the rectangle back into the window.
  for (float position : {4294967296.0f, -4294967296.0f, 1e30f, INFINITY, NAN}) {
    MoveTo(position, 0);
    draw();
    glBitmap(8, 8, 0, 0, 0, 0, white.data());
    MoveTo(0, position);
    draw();
    glBitmap(8, 8, 0, 0, 0, 0, white.data());
  }
  MoveTo(4, 4);
  for (float zoom : {0.0f, NAN}) {
    glPixelZoom(zoom, 1);
    draw();
  }
  EXPECT_EQ(ReadBack().Count(kBlack), kSize * kSize);

  // Column 0 now covers everything right of x = 4, and row 0 everything below y = 4.
  glPixelZoom(1e30f, -INFINITY);
  glDrawPixels(4, 4, GL_LUMINANCE, GL_UNSIGNED_BYTE, white.data());
  EXPECT_TRUE(ShowsRect(ReadBack(), {4, 0, kSize - 4, 4}, kWhite));

  // A row far wider than the working rows, shrunk into the window.
  Clear();
  MoveTo(0, 0);
  glPixelZoom(1 / 1024.0f, 1);
  glDrawPixels(kSize * 1024, 1, GL_LUMINANCE, GL_UNSIGNED_SHORT, white.data());
  EXPECT_TRUE(ShowsRect(ReadBack(), {0, 0, kSize, 1}, kWhite));
}

}  // namespace
