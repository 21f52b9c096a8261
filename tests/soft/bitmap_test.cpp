// glBitmap through each of its renderers.
#include "tests/soft/pixel_fixture.h"
#include "tests/support/packet_log.h"

namespace {

// Right after glRasterPos a bitmap is drawn in software; after any primitive the chip draws it, if it can.
enum class Before { kRasterPos, kTriangle, kCulledTriangle };

// A test sets the raster position, lets Start choose the renderer, and draws one glyph. ShowsGlyph
// then compares the whole image with what GlyphSets predicts, so stray pixels fail as well as
// missing ones.
class BitmapTest : public PixelTest {
 protected:
  static void DrawOffscreenTriangle() {
    glBegin(GL_TRIANGLES);
    // In C++ the remainder keeps the sign, so the corners are (-9, -1), (-8, 0) and (-7, -1). That
    // is a real triangle, but it lies left of the image and leaves no pixel.
    for (int x : {-9, -8, -7}) glVertex2i(x, x % 2);
    glEnd();
  }

  static void Start(float x, float y, Before before) {
    // The position has to be set before the triangle, because setting it afterwards would select
    // the software renderer again.
    MoveTo(x, y);
    Start(before);
  }

  // Chooses the renderer for a raster position that is already set.
  static void Start(Before before) {
    if (before == Before::kCulledTriangle) {
      // With both faces culled the triangle is issued but not drawn. Culling stays on for the rest
      // of the test.
      glCullFace(GL_FRONT_AND_BACK);
      glEnable(GL_CULL_FACE);
    }
    if (before != Before::kRasterPos) DrawOffscreenTriangle();
  }

  // Whether the glyph 0x81, 0x7E with its lower left corner at a pixel sets (x, y).
  static bool GlyphSets(int x, int y, int left, int bottom) {
    // Bitmap rows run from the bottom up. With its corner at (2, 3), 0x81 sets columns 2 and 9 of
    // row 3, and 0x7E sets columns 3 to 8 of row 4.
    const bool end = x == left || x == left + 7, middle = x > left && x < left + 7;
    return (y == bottom && end) || (y == bottom + 1 && middle);
  }

  static testing::AssertionResult ShowsGlyph(const sim::Image& image, int left, int bottom, uint32_t color) {
    return ImageIs(image, [=](int x, int y) { return GlyphSets(x, y, left, bottom) ? color : kBlack; });
  }

  // Pixel space 400 pixels wide, where glRasterPos2i puts most of these columns a few rounding steps below their
  // pixel, the x87 other ones than SSE. Column i has the rows from 3i to 3i + 2.
  void OpenWide(int bits, Path path) {
    Open({.bits = bits, .width = 400, .height = 3 * kWholeRows, .path = path});
    // The glyph has one byte per row. With the default alignment of 4 the second row would be read
    // from beyond the array.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  }

  static constexpr int kWholeColumns[] = {59, 60, 80, 92, 100, 168, 172, 242, 243, 244};
  // The image height and the loops follow from this count, so a column can be added to the list
  // alone.
  static constexpr int kWholeRows = std::size(kWholeColumns);
  static constexpr uint8_t kGlyph[] = {0x81, 0x7E};
  static constexpr Before kBefores[] = {Before::kRasterPos, Before::kTriangle, Before::kCulledTriangle};
};

TEST_F(BitmapTest, AllRenderersSetTheSamePixels) {
  // The lower left pixel is the floor of the position minus the origin: 4.75 - 1 gives 3 and 4.75
  // + 2 gives 6. Rounding is downwards and not towards zero, so 0 - 2.5 gives -3. The glyph at -8
  // lies wholly outside the image.
  const struct {
    float x, y, xorig, yorig;
    int left, bottom;
  } places[] = {{2.25f, 3.25f, 0, 0, 2, 3}, {2, 3, 0, 0, 2, 3},        {4.75f, 4.75f, 1, -2, 3, 6},
                {0, 0, 2.5f, 0.5f, -3, -1}, {12, 15.5f, 0, 0, 12, 15}, {-8, 3, 0, 0, -8, 3},
                {2.99f, 3.99f, 0, 0, 2, 3}};
  for (int bits : {16, 32}) {
    for (Before before : kBefores) {
      OpenSmall(bits);
      for (const auto& [x, y, xorig, yorig, left, bottom] : places) {
        Clear();
        SetColor(kRed);
        Start(x, y, before);
        // The bitmap must keep the red that was current when the raster position was set, so a
        // blue glyph would mean that the current colour was used.
        SetColor(kBlue);
        glBitmap(8, 2, xorig, yorig, 9, 1, kGlyph);
        EXPECT_TRUE(ShowsGlyph(ReadBack(), left, bottom, kRed)) << bits << " " << int(before) << " " << x;
        GLfloat position[4];
        glGetFloatv(GL_CURRENT_RASTER_POSITION, position);
        // The position moves by the last two offsets alone. The origin shifts the pixels but has
        // no part in the advance.
        EXPECT_EQ(std::pair(position[0], position[1]), std::pair(x + 9, y + 1));
      }
    }
  }
}

TEST_F(BitmapTest, AWholeRasterPositionPlacesTheBitmapOnItsPixel) {
  for (int bits : {16, 32}) {
    for (Before before : kBefores) {
      OpenWide(bits, Path::kChip);
      PacketLog log(machine());
      for (int row = 0; row < kWholeRows; ++row) {
        glRasterPos2i(kWholeColumns[row], 3 * row);
        Start(before);
        glBitmap(8, 2, 0, 0, 0, 0, kGlyph);
      }
      // Only the visible triangle leads to drawing by the chip. After the culled one the log must
      // stay empty, as it does straight after the raster position.
      EXPECT_EQ(log.All<sim::DrawPacket>().empty(), before != Before::kTriangle) << int(before);
      EXPECT_TRUE(ImageIs(
          ReadBack(), [](int x, int y) { return GlyphSets(x, y, kWholeColumns[y / 3], y / 3 * 3) ? kWhite : kBlack; }))
          << bits << " " << int(before);
    }
  }
}

TEST_F(BitmapTest, ImagesKeepTheirPixelsAtAWholeRasterPosition) {
  const Bytes white(6, 0xFF);
  for (int bits : {16, 32}) {
    for (Path path : kPaths) {
      OpenWide(bits, path);
      for (int row = 0; row < kWholeRows; ++row) {
        glRasterPos2i(kWholeColumns[row], 3 * row);
        glDrawPixels(2, 1, GL_RGB, GL_UNSIGNED_BYTE, white.data());
        glRasterPos2i(kWholeColumns[row], 3 * row + 1);
        // The source is the pair of pixels just drawn one row below, so a shift in either call
        // shows. The third row of each group stays black.
        glCopyPixels(kWholeColumns[row], 3 * row, 2, 1, GL_COLOR);
      }
      EXPECT_TRUE(ImageIs(ReadBack(),
                          [](int x, int y) {
                            const int left = kWholeColumns[y / 3];
                            return y % 3 < 2 && x >= left && x < left + 2 ? kWhite : kBlack;
                          }))
          << bits << " " << path;
    }
  }
}

TEST_F(BitmapTest, TheChipDrawsPointsAndLeavesNoTraceInLaterPrimitives) {
  for (GLenum buffer : {GL_BACK, GL_FRONT}) {
    OpenSmall();
    glDrawBuffer(buffer);
    glReadBuffer(buffer);
    Clear();
    glPointSize(4);
    Start(2, 3, Before::kTriangle);
    // The log starts after the triangle, so the count holds the bitmap alone: two bits of 0x81 and
    // six of 0x7E give eight packets.
    PacketLog log(machine());
    glBitmap(8, 2, 0, 0, 0, 0, kGlyph);
    if (buffer == GL_BACK) {
      EXPECT_EQ(log.All<sim::DrawPacket>().size(), 8u);
    }
    EXPECT_TRUE(ShowsGlyph(ReadBack(), 2, 3, kWhite));

    // The origin of 100 moves this bitmap off the image, so it leaves no pixels. The point that
    // follows must still have the size 4 and the green set by the test, not values used for the
    // bitmap.
    glBitmap(8, 2, 100, 0, 0, 0, kGlyph);
    Clear();
    SetColor(kGreen);
    glBegin(GL_POINTS);
    glVertex2i(8, 8);
    glEnd();
    EXPECT_TRUE(ShowsRect(ReadBack(), {6, 6, 4, 4}, kGreen));
  }
}

TEST_F(BitmapTest, PointsTakeTheRasterColourWhateverWasDrawnBefore) {
  OpenSmall();
  SetColor(kRed);
  MoveTo(2, 3);
  SetColor(kBlue);
  // The triangle is drawn in blue after the raster position took red, so a renderer that reused
  // the last primitive's colour would fail.
  DrawOffscreenTriangle();
  glBitmap(8, 2, 0, 0, 0, 0, kGlyph);
  EXPECT_TRUE(ShowsGlyph(ReadBack(), 2, 3, kRed));
}

TEST_F(BitmapTest, FragmentsAreTexturedFoggedAndBlended) {
  for (Before before : kBefores) {
    OpenSmall();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 2, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, Bytes{0, 0, 0, 255, 0, 0}.data());
    // A texture without mipmaps is incomplete under the default minifying filter, so the filter
    // has to be set. At 0.75 the nearest of the two texels is the red one.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexCoord2f(0.75f, 0.5f);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    // The fog ends at its default of 1, so depth 0 is halfway from -1. Half red and half blue give
    // (128, 0, 128), and adding the green background gives (128, 255, 128).
    glFogf(GL_FOG_START, -1);
    glFogfv(GL_FOG_COLOR, std::array<float, 4>{0, 0, 1, 1}.data());
    glBlendFunc(GL_ONE, GL_ONE);
    ClearTo(kGreen);
    for (GLenum feature : {GL_TEXTURE_2D, GL_FOG, GL_BLEND}) glEnable(feature);
    Start(2, 3, before);
    glBitmap(8, 2, 0, 0, 0, 0, kGlyph);
    EXPECT_TRUE(ColorNear(ReadBack().At(2, 3), Rgb(128, 255, 128), 1)) << int(before);
  }
}

TEST_F(BitmapTest, TheSecondaryColourSaturates) {
  for (Before before : kBefores) {
    OpenSmall();
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL_EXT, GL_SEPARATE_SPECULAR_COLOR_EXT);
    glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, std::array<float, 4>{0, 0, 1, 1}.data());
    // Diffuse light already fills blue, and the separate specular colour adds red and more blue.
    // The sum has to stop at full blue and give magenta rather than wrap around.
    glMaterialfv(GL_FRONT, GL_SPECULAR, std::array<float, 4>{1, 0, 1, 1}.data());
    Start(2, 3, before);
    glBitmap(8, 2, 0, 0, 0, 0, kGlyph);
    EXPECT_TRUE(ShowsGlyph(ReadBack(), 2, 3, kMagenta)) << int(before);
  }
}

TEST_F(BitmapTest, ACoveringWindowIsLeftAlone) {
  for (Before before : kBefores) {
    OpenSmall(16);
    machine().FillScreen(0);
    const sim::Rect window = machine().WindowRect(this->window());
    // The cover hides columns 4 to 7 over the full height, the ones where x / 4 is 1.
    machine().Cover({window.x + 4, window.y, 4, window.height});
    glDrawBuffer(GL_FRONT);
    Start(0, 0, before);
    // The origin of -1 lifts the bitmap to row 1 and the raster position does not move, so the
    // image drawn next fills row 0.
    glBitmap(kSize, 1, 0, -1, 0, 0, Bytes(2, 0xFF).data());
    glDrawPixels(kSize, 1, GL_RGB, GL_UNSIGNED_BYTE, Bytes(3 * kSize, 0xFF).data());
    EXPECT_TRUE(ImageIs(Front(), [](int x, int y) { return y < 2 && x / 4 != 1 ? kWhite : kBlack; })) << int(before);
  }
}

TEST_F(BitmapTest, OtherLayoutsAreRepacked) {
  OpenSmall();
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 12);
  // A row of 12 bits takes two bytes, padded to four, so the second row starts at 0xF7. After four
  // skipped bits 0xF8, 0x1F gives 0x81, and 0xF7, 0xEF gives 0x7E.
  const Bytes padded{0xF8, 0x1F, 0xFF, 0xFF, 0xF7, 0xEF};
  MoveTo(0, 3);
  machine().faults().Fail(sim::Call::kAllocation);
  // This call fails for want of memory but still advances the raster position by 2, which is why
  // the next glyph is expected at column 2 and not at 0.
  glBitmap(8, 2, 0, 0, 2, 0, padded.data());
  EXPECT_GL_ERROR(GL_OUT_OF_MEMORY);
  glBitmap(8, 2, 0, 0, 0, 0, padded.data());
  EXPECT_TRUE(ShowsGlyph(ReadBack(), 2, 3, kWhite));
}

}  // namespace
