// Scale, bias and the maps; texturing and fog of rectangles; the direct 16-bit writers; conversions for textures.
#include "tests/soft/pixel_fixture.h"

namespace {

using PixelTransferTest = PixelTest;

// The same values as unsigned shorts, which take the span steps where unsigned bytes take the lookup tables.
Bytes Widened(const Bytes& bytes, int factor) {
  // A factor of 257 keeps the fraction the same, as 100 * 257 / 65535 is 100 / 255; a factor of 1
  // keeps an index the same.
  Bytes shorts;
  for (uint8_t byte : bytes)
    for (uint8_t half : BytesOf<uint16_t>({static_cast<uint16_t>(byte * factor)})) shorts.push_back(half);
  return shorts;
}

TEST_F(PixelTransferTest, ScaleBiasAndColourMapsActOnEveryPath) {
  OpenSmall();
  const auto expectDrawn = [](GLenum format, const Bytes& pixel, Rgba color) {
    EXPECT_EQ(DrawOne(format, GL_UNSIGNED_BYTE, pixel), color);
    EXPECT_EQ(DrawOne(format, GL_UNSIGNED_SHORT, Widened(pixel, 257)), color);
  };
  glPixelTransferf(GL_RED_SCALE, 2);
  glPixelTransferf(GL_GREEN_BIAS, 0.2f);
  expectDrawn(GL_RGB, {100, 0, 7}, {200, 51, 7, 255});
  expectDrawn(GL_RGB, {200, 255, 7}, {255, 255, 7, 255});
  glPixelTransferi(GL_RED_SCALE, 3);
  // The alpha that a format lacks is filled in as 1 before the transfer, so images without alpha
  // come out at 0.4, or 102. The same goes for missing colours: a blue image gains the green bias
  // of 51.
  glPixelTransferf(GL_ALPHA_SCALE, 0.4f);
  expectDrawn(GL_RGB, {50, 0, 0}, {150, 51, 0, 102});
  expectDrawn(GL_BLUE, {9}, {0, 51, 9, 102});
  expectDrawn(GL_LUMINANCE, {10}, {30, 61, 10, 102});

  // Reading transfers once more: 30 * 3 is 90, 61 + 51 is 112, and 102 * 0.4 rounds to 41. The
  // copy below transfers once as well, so its pixel still shows these numbers after the reset.
  EXPECT_EQ(ReadAt(0, 0), (Rgba{90, 112, 10, 41}));
  MoveTo(1, 0);
  glCopyPixels(0, 0, 1, 1, GL_COLOR);
  ResetTransfer();
  EXPECT_EQ(ReadAt(1, 0), (Rgba{90, 112, 10, 41}));

  MoveTo(0, 0);
  glPixelTransferi(GL_MAP_COLOR, GL_TRUE);
  // Lookups take the nearest entry. Red 70 lies at 0.55 in this map of three and finds entry 1,
  // which is 0.2, or 51; green 200 finds entry 1 of its two. The blue map is not set and turns
  // blue to 0.
  SetMap(GL_PIXEL_MAP_R_TO_R, {1, 0.2f, 0.4f});
  SetMap(GL_PIXEL_MAP_G_TO_G, {0.6f, 1});
  SetMap(GL_PIXEL_MAP_A_TO_A, {0, 0.8f});
  expectDrawn(GL_RGB, {70, 200, 255}, {51, 255, 0, 204});
  expectDrawn(GL_RED, {255}, {102, 153, 0, 204});
  EXPECT_EQ(DrawOne(GL_RGBA, GL_FLOAT, BytesOf<float>({-3, 0.5f, 0, 1e30f})), (Rgba{255, 153, 0, 204}));

  ResetTransfer();
  glPixelTransferf(GL_RED_SCALE, -1);
  // The byte -127 is -1 and the scale makes it 1, so values must not be clamped before the
  // transfer.
  EXPECT_EQ(DrawOne(GL_RED, GL_BYTE, BytesOf<int8_t>({-127}))[0], 255);
}

TEST_F(PixelTransferTest, IndicesAreShiftedOffsetAndMapped) {
  OpenSmall();
  SetMap(GL_PIXEL_MAP_I_TO_R, {0, 0.2f, 0.4f, 1});
  SetMap(GL_PIXEL_MAP_I_TO_A, {0.6f});
  // The index is shifted, then offset, then wrapped to the four entries of the red map: 3 with
  // shift 1 and offset -1 is 5, which finds entry 1. Bytes and shorts have a column each because
  // they part in the last case, where 7 is shifted right.
  const struct {
    int shift, offset;
    uint8_t index;
    int redFromByte, redFromShort;
  } cases[] = {{0, 1, 0, 51, 51}, {0, 1, 2, 255, 255}, {0, 1, 3, 0, 0}, {1, -1, 3, 51, 51}, {-1, 0, 7, 0, 255}};
  for (const auto& [shift, offset, index, redFromByte, redFromShort] : cases) {
    glPixelTransferi(GL_INDEX_SHIFT, shift);
    glPixelTransferi(GL_INDEX_OFFSET, offset);
    EXPECT_EQ(DrawOne(GL_COLOR_INDEX, GL_UNSIGNED_BYTE, {index}), (Rgba{redFromByte, 0, 0, 153}));
    EXPECT_EQ(DrawOne(GL_COLOR_INDEX, GL_UNSIGNED_SHORT, Widened({index}, 1)), (Rgba{redFromShort, 0, 0, 153}));
  }

  ResetTransfer();
  glPixelZoom(0.5f, 1);
  // At half zoom the second bit of each pair shows, so 01 10 11 00 gives 1, 0, 1, 0. The expected
  // 51 depends on ResetTransfer leaving the maps in place.
  glDrawPixels(8, 1, GL_COLOR_INDEX, GL_BITMAP, Bytes{0b01'10'11'00}.data());
  EXPECT_EQ(Read<uint8_t>(4, 1, GL_RED, GL_UNSIGNED_BYTE), (Bytes{51, 0, 51, 0}));
}

TEST_F(PixelTransferTest, StencilAndDepthHaveTransfersOfTheirOwn) {
  OpenSmall();
  const auto stencil = [] { return Read<int32_t>(1, 1, GL_STENCIL_INDEX, GL_UNSIGNED_INT)[0]; };
  glPixelTransferi(GL_INDEX_SHIFT, 2);
  glPixelTransferi(GL_INDEX_OFFSET, 1);
  glDrawPixels(1, 1, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, Bytes{3}.data());
  ResetTransfer();
  // The stencil holds 3 << 2 plus 1, or 13, and reading shifts it again. A right shift drops the
  // low bit, leaving 6; a count of 33 acts as 1, and counts of 20 and 40 both act as 8.
  for (auto [shift, expected] : {std::pair{0, 13}, {-1, 6}, {33, 26}, {40, 13 << 8}, {20, 13 << 8}}) {
    glPixelTransferi(GL_INDEX_SHIFT, shift);
    EXPECT_EQ(stencil(), expected) << shift;
  }
  ResetTransfer();
  SetMap(GL_PIXEL_MAP_S_TO_S, {5, 200});
  glPixelTransferi(GL_MAP_STENCIL, GL_TRUE);
  EXPECT_EQ(stencil(), 200);
  EXPECT_EQ(Read<uint8_t>(1, 1, GL_STENCIL_INDEX, GL_BYTE), Bytes{200 & 0x7F});

  glEnable(GL_DEPTH_TEST);
  glPixelTransferf(GL_DEPTH_SCALE, 2);
  glPixelTransferf(GL_DEPTH_BIAS, -0.25f);
  glDrawPixels(3, 1, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, BytesOf<uint32_t>({0, 0x40000000, 0xC0000000}).data());
  ResetTransfer();
  EXPECT_EQ(Read<uint8_t>(3, 1, GL_DEPTH_COMPONENT, GL_UNSIGNED_BYTE), (Bytes{0, 64, 255}));
  glPixelTransferf(GL_DEPTH_SCALE, 0.2f);
  EXPECT_EQ(Read<uint8_t>(3, 1, GL_DEPTH_COMPONENT, GL_UNSIGNED_BYTE), (Bytes{0, 13, 51}));
}

TEST_F(PixelTransferTest, RectanglesAreTexturedAndFoggedAsTheRasterPosition) {
  for (int bits : {16, 32}) {
    OpenSmall(bits);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 2, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, Bytes{255, 0, 0, 0, 255, 0}.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glEnable(GL_TEXTURE_2D);
    // The raster position takes over the texture coordinate when it is set, so this comes before
    // MoveTo. 0.75 falls in the second, green texel, which then multiplies the white image.
    glTexCoord2f(0.75f, 0.5f);
    MoveTo(0, 0);
    EXPECT_EQ(DrawOne(GL_RGB, GL_UNSIGNED_BYTE, {255, 255, 255}), (Rgba{0, 255, 0, 255}));

    glDisable(GL_TEXTURE_2D);
    glEnable(GL_FOG);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogf(GL_FOG_START, -1);
    glFogf(GL_FOG_END, 0);
    glFogfv(GL_FOG_COLOR, std::array<float, 4>{0, 0, 1, 1}.data());
    MoveTo(0, 0);
    EXPECT_EQ(DrawOne(GL_RGB, GL_UNSIGNED_BYTE, {255, 128, 1}), (Rgba{0, 0, 255, 255}));
  }
}

// A quarter of the way into linear fog: at the raster position's own distance, not at its fog factor.
TEST_F(PixelTransferTest, RectanglesAreFoggedAtTheDistanceOfTheRasterPosition) {
  OpenSmall();
  glEnable(GL_FOG);
  glFogi(GL_FOG_MODE, GL_LINEAR);
  glFogf(GL_FOG_START, 0);
  // At 0.5 the factor is (2 - 0.5) / 2 = 0.75, which leaves red at 191 and adds 64 of blue. Taking
  // 0.75 itself for the distance would give a factor of 0.625 and a red of 159.
  glFogf(GL_FOG_END, 2);
  glFogfv(GL_FOG_COLOR, std::array<float, 4>{0, 0, 1, 1}.data());
  SetColor(kRed);
  glRasterPos3f(0, 0, 0.5f);
  EXPECT_EQ(GetFloat(GL_CURRENT_RASTER_DISTANCE), 0.5f);
  glDrawPixels(1, 1, GL_RGB, GL_UNSIGNED_BYTE, Bytes{255, 0, 0}.data());
  glRasterPos3f(1, 0, 0.5f);
  glBitmap(1, 1, 0, 0, 0, 0, Bytes{0x80}.data());
  glDisable(GL_FOG);
  EXPECT_EQ(Read<uint8_t>(2, 1, GL_RGB, GL_UNSIGNED_BYTE, 3), (Bytes{191, 0, 64, 191, 0, 64}));
}

TEST_F(PixelTransferTest, DirectWritersTruncateDitherAndTestAlpha) {
  OpenSmall(16);
  // Here the low bits are cut off: blue 7 becomes 0, and green 128 becomes 32 of 63, or 130. In
  // BGR order the values are rounded, so blue 7, at 0.85 of a step, becomes 1 of 31, or 8.
  EXPECT_EQ(DrawOne(GL_RGB, GL_UNSIGNED_BYTE, {255, 128, 7}), (Rgba{255, 130, 0, 255}));
  EXPECT_EQ(DrawOne(GL_BGR_EXT, GL_UNSIGNED_BYTE, {7, 128, 255}), (Rgba{255, 130, 8, 255}));

  glPixelZoom(-1, -1);
  // Both zooms run backwards from (2, 2), so image columns land on 1, 0 and -1 and rows on 1 and
  // 0. The grey third column falls outside the window.
  MoveTo(2, 2);
  glDrawPixels(3, 2, GL_RGB, GL_UNSIGNED_BYTE, Bytes{255, 0, 0, 0, 0, 0, 9, 9, 9, 0, 0, 0, 255, 0, 0, 9, 9, 9}.data());
  EXPECT_EQ(Read<uint8_t>(2, 2, GL_RED, GL_UNSIGNED_BYTE), (Bytes{255, 0, 0, 255}));

  glPixelZoom(1, 1);
  MoveTo(0, 0);
  glEnable(GL_ALPHA_TEST);
  glAlphaFunc(GL_GREATER, 0.5f);
  glDrawPixels(2, 1, GL_ABGR_EXT, GL_UNSIGNED_BYTE, Bytes{100, 255, 0, 0, 200, 255, 7, 0}.data());
  EXPECT_EQ(Read<uint8_t>(2, 1, GL_RGB, GL_UNSIGNED_BYTE, 3), (Bytes{255, 0, 0, 0, 4, 255}));

  // 128 of 255 is 15.5 of 31, so half of the matrix rounds it up.
  glDisable(GL_ALPHA_TEST);
  glEnable(GL_DITHER);
  glDrawPixels(4, 4, GL_RGB, GL_UNSIGNED_BYTE, Bytes(48, 128).data());
  const Bytes reds = Read<uint8_t>(4, 4, GL_RED, GL_UNSIGNED_BYTE);
  EXPECT_EQ(std::ranges::count(reds, 123), 8);
  EXPECT_EQ(std::ranges::count(reds, 132), 8);
}

TEST_F(PixelTransferTest, ImagesAndBitmapsGoToTheDrawBuffersAndNoOthers) {
  for (int bits : {16, 32}) {
    for (GLenum buffer : {GL_NONE, GL_FRONT, GL_BACK, GL_FRONT_AND_BACK}) {
      OpenSmall(bits);
      glDrawBuffer(GL_FRONT);
      Clear();
      glDrawBuffer(buffer);
      glDrawPixels(1, 1, GL_RGB, GL_UNSIGNED_BYTE, Bytes{255, 0, 0}.data());
      MoveTo(1, 0);
      glBitmap(1, 1, 0, 0, 0, 0, Bytes{0x80}.data());
      for (GLenum read : {GL_FRONT, GL_BACK}) {
        glReadBuffer(read);
        const uint8_t red = buffer == read || buffer == GL_FRONT_AND_BACK ? 255 : 0;
        EXPECT_EQ(Read<uint8_t>(2, 1, GL_RED, GL_UNSIGNED_BYTE), Bytes(2, red)) << bits << " " << buffer << " " << read;
      }
    }
  }
}

TEST_F(PixelTransferTest, RowsWiderThanAnyWindowConvert) {
  OpenSmall();
  // The width is 2048 and a border texel on each side; the 3 rows are likewise 1 and its borders.
  constexpr int kWidth = 2050, kEntries = 8192;
  const auto repeated = []<class T>(std::initializer_list<T> group, int count) {
    std::vector<T> all;
    while (count-- > 0) all.insert(all.end(), group);
    return all;
  };
  glPixelTransferf(GL_RED_SCALE, 2);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kWidth, 3, 1, GL_RGBA, GL_FLOAT,
               repeated({0.2f, 0.2f, 0.0f, 1.0f}, 3 * kWidth).data());
  // Colour tables take no pixel transfer, so nothing but the clamp limits their floats.
  glColorTableEXT(GL_TEXTURE_2D, GL_RGBA8, kEntries, GL_RGB, GL_UNSIGNED_BYTE, Bytes(3 * kEntries, 102).data());
  const auto floats = repeated({0.4f, 1.5f, -1.0f}, kEntries);
  glColorSubTableEXT(GL_TEXTURE_2D, 1, kEntries - 1, GL_RGB, GL_FLOAT, floats.data());

  Bytes entries(4 * kEntries), texels(4 * 3 * kWidth);
  // Read while the red scale is still 2: entries must come back as 102, since the transfer does
  // not touch them on the way out either. The texels need ResetTransfer first, because
  // glGetTexImage does apply it.
  glGetColorTableEXT(GL_TEXTURE_2D, GL_RGBA, GL_UNSIGNED_BYTE, entries.data());
  ResetTransfer();
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
  EXPECT_GL_ERROR(GL_NO_ERROR);
  EXPECT_TRUE(texels == repeated.operator()<uint8_t>({102, 51, 0, 255}, 3 * kWidth));
  EXPECT_EQ(Bytes(entries.begin(), entries.begin() + 8), (Bytes{102, 102, 102, 255, 102, 255, 0, 255}));
  EXPECT_EQ(Bytes(entries.end() - 4, entries.end()), (Bytes{102, 255, 0, 255}));
}

TEST_F(PixelTransferTest, ClippedCopiesIntoTexturesAndTablesKeepTheirPlace) {
  OpenSmall();
  DrawPattern();
  Bytes blues(16);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 4, 4, 0, GL_BLUE, GL_UNSIGNED_BYTE, Bytes(16, 99).data());
  // Only the upper right quarter of the square lies in the window. Its pixels must land in texels
  // (2, 2) to (3, 3), not slide to the corner of the texture.
  glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, -2, -2, 4, 4);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_BLUE, GL_UNSIGNED_BYTE, blues.data());
  EXPECT_EQ(blues, (Bytes{99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 0, 1, 99, 99, 16, 17}));

  Bytes entries(16);
  glCopyColorTableEXT(GL_TEXTURE_2D, GL_RGBA8, -2, 0, 4);
  glGetColorTableEXT(GL_TEXTURE_2D, GL_RGBA, GL_UNSIGNED_BYTE, entries.data());
  // Entries 0 and 1 were copied from left of the window and are not checked; 2 and 3 come from
  // window columns 0 and 1.
  EXPECT_EQ(Bytes(entries.begin() + 8, entries.end()), (Bytes{0, 0, 0, 255, 16, 0, 1, 254}));
}

}  // namespace
