// Every format and shape of level: as the chip draws it from video memory, as software draws it, and as it reads back.
#include <cstring>

#include "tests/support/gl_test.h"
#include "tests/support/textures.h"

namespace {

using TextureFormatTest = GlTest;

uint32_t Colors(int x, int y) { return Varied(x, y) & 0xFFFFFF; }
// Luminance and intensity levels take their value from the red of the client's texels; the product
// copies it to three channels, so 0x8F becomes 0x8F8F8F.
uint32_t Greys(int x, int y) { return (Varied(x, y) >> 16 & 0xFF) * 0x010101; }

// One texture object takes all formats and shapes in turn on each path, so replacing a level by
// one of another size or format is tested as well.
TEST_F(TextureFormatTest, EveryShapeIsDrawnTexelForPixel) {
  const std::pair<GLenum, Pattern> kFormats[] = {
      {GL_RGBA8, Colors}, {GL_RGBA4, Colors}, {GL_LUMINANCE8, Greys}, {GL_INTENSITY8, Greys}, {GL_INTENSITY4, Greys}};
  const std::pair<int, int> kShapes[] = {{1, 1},   {2, 2},   {4, 1},   {2, 32},   {16, 64}, {32, 8},
                                         {256, 4}, {128, 8}, {64, 32}, {256, 16}, {512, 16}};
  for (Path path : kPaths) {
    Open({.width = 512, .path = path});
    UseTexture();
    for (const auto& [format, drawn] : kFormats) {
      for (const auto& [width, height] : kShapes) {
        LoadImage2D(format, width, height, Varied);
        DrawTexture({0, 0, width, height});
        EXPECT_TRUE(ImageIs(Present().Crop({0, 0, width, height}), drawn))
            << path << std::hex << ", format " << format << std::dec << ", " << width << " x " << height;
      }
    }
  }
}

TEST_F(TextureFormatTest, InternalFormatsKeepTheirComponentsAndBits) {
  // Lost bits show in the read-back value: in four bits 0x8F becomes 8 and returns as 0x88. A
  // format without alpha returns 0xFF there, and luminance returns in red with green and blue at
  // 0.
  const struct {
    GLenum format;
    uint32_t readBack, drawn;  // of the texel 0x7F8F3FCF; drawn over white, blended with black
    // What the driver reports of the storage it chose, which may differ from the format asked for:
    // GL_R3_G3_B2 is held with four bits each, alpha included.
    GLint redBits, alphaBits;
  } kCases[] = {
      {GL_RGBA8, 0x7F8F3FCF, 0x471F67, 8, 8},
      {GL_RGB8, 0xFF8F3FCF, 0x8F3FCF, 8, 8},
      {GL_RGBA, 0x778833CC, 0x3F185F, 4, 4},
      {GL_R3_G3_B2, 0xFF8833CC, 0x8833CC, 4, 4},
      {3, 0xFF8B39CD, 0x8B39CD, 5, 1},
      {GL_RGB5_A1, 0x008B39CD, 0x000000, 5, 1},
      {GL_LUMINANCE, 0xFF8F0000, 0x8F8F8F, 0, 0},
      {GL_LUMINANCE_ALPHA, 0x7F8F0000, 0x474747, 0, 8},
      {GL_LUMINANCE4_ALPHA4, 0x77880000, 0x3F3F3F, 0, 4},
      {GL_ALPHA, 0x7F000000, 0x7F7F7F, 0, 8},
      {GL_COMPRESSED_ALPHA_ARB, 0x7F000000, 0x7F7F7F, 0, 8},
      {GL_INTENSITY, 0x8F8F8F8F, 0x505050, 8, 8},
  };
  for (Path path : kPaths) {
    Open({.path = path});
    UseTexture();
    glEnable(GL_BLEND);
    // Multiplies the colour by its own alpha and drops the old pixel, so the stored alpha shows
    // even in a window without alpha. For GL_RGBA8, red is 0x8F * 0x7F / 255 = 0x47.
    glBlendFunc(GL_SRC_ALPHA, GL_ZERO);
    for (const auto& c : kCases) {
      SCOPED_TRACE(testing::Message() << path << std::hex << ", format " << c.format);
      LoadImage2D(c.format, 8, 8, Solid(0x7F8F3FCF));
      EXPECT_EQ(ReadLevel(), TexelBytes(8, 8, Solid(c.readBack)));
      EXPECT_EQ(LevelParameter(GL_TEXTURE_RED_SIZE), c.redBits);
      EXPECT_EQ(LevelParameter(GL_TEXTURE_ALPHA_SIZE), c.alphaBits);
      DrawTexture({0, 0, 8, 8});
      EXPECT_TRUE(ColorNear(Present().At(3, 3), c.drawn, 1));
    }
  }
}

TEST_F(TextureFormatTest, LevelsMayComeInAnyOrder) {
  for (GLenum format : {GL_RGBA8, GL_RGBA4, GL_LUMINANCE8, GL_COMPRESSED_RGB_ARB, GL_COMPRESSED_RGBA_ARB}) {
    Open({.width = 80});
    UseTexture();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_NEAREST);
    // Steps of 0x22 repeat the same digit in both halves of a byte, so four bits hold them
    // exactly, and the largest, 0xCC, does not carry into the next channel.
    const auto grey = [](int level) { return 0x222222u * (level + 1); };
    LoadImage2D(format, 2, 2, Solid(kRed), 1);  // does not fit the chain, and must not disturb it
    // Level 1 comes last, so the chain is complete only once the red 2 x 2 level has been
    // replaced.
    for (int level : {5, 0, 3, 4, 2, 1}) LoadImage2D(format, 32 >> level, 32 >> level, Solid(grey(level)), level);

    // The squares stand side by side, at x = 0, 32, 48, 56, 60 and 62. Each has the size of its
    // level, which makes the minifying filter choose exactly that level.
    for (int level = 0; level < 6; ++level) DrawTexture({64 - (64 >> level), 0, 32 >> level, 32 >> level});
    const sim::Image picture = Present();
    const int tolerance = format >= GL_COMPRESSED_RGB_ARB ? 4 : 0;  // half a step of five bits
    for (int level = 0; level < 6; ++level) {
      EXPECT_TRUE(ColorNear(picture.At(64 - (64 >> level), 0), grey(level), tolerance))
          << format << ", level " << level;
    }
  }
}

// The levels of 4 x 4, 2 x 2 and 1 x 1 lie together in one square of 8 x 8 texels behind the two
// larger levels. The smaller two are repeated to fill 4 x 4 texels each.
TEST_F(TextureFormatTest, TinyLevelsShareTheLastBlockOfTheChain) {
  Open();
  for (int level = 0; level < 5; ++level) LoadImage2D(GL_RGBA8, 16 >> level, 16 >> level, Solid(level + 1), level);
  const auto blocks = machine().TextureBlocks();
  // Must stop the test on failure, as the lambda below reads from the first block.
  ASSERT_EQ(blocks.size(), 1u);
  const auto texelOfLastBlock = [&](int x, int y) {
    uint32_t texel;
    // Skips 1024 bytes of level 0 and 256 of level 1, then counts in rows of 8 texels.
    std::memcpy(&texel, &blocks[0][16 * 16 * 4 + 8 * 8 * 4 + 4 * (x + 8 * y)], 4);
    return texel;
  };
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(texelOfLastBlock(i % 4, i / 4), 3u);
    EXPECT_EQ(texelOfLastBlock(4 + i % 4, i / 4), 4u);
    EXPECT_EQ(texelOfLastBlock(4 + i % 4, 4 + i / 4), 5u);
  }
}

TEST_F(TextureFormatTest, ClientLayoutsAndPixelTransferApply) {
  Open({.bits = 16});
  // Two RGB texels take 6 bytes, and the default alignment pads the first row to 8. The values 99
  // must not reach the level; the last row needs no padding.
  const Bytes padded = {1, 2, 3, 4, 5, 6, 99, 99, 7, 8, 9, 10, 11, 12};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, padded.data());
  EXPECT_EQ(ReadLevel(), (Bytes{1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255, 10, 11, 12, 255}));

  // A level that was filled from RGB still takes alpha later.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 8);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 3);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 1);
  // With the three settings above, the first texel read is number 1 * 8 + 3 of this picture, the
  // one at (3, 1).
  const Bytes wide = TexelBytes(8, 3, Varied);
  const Pattern window = [](int x, int y) { return Varied(x + 3, y + 1); };
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 2, 2, GL_RGBA, GL_UNSIGNED_BYTE, wide.data());
  EXPECT_EQ(ReadLevel(), TexelBytes(2, 2, window));

  glPixelTransferf(GL_RED_SCALE, 0);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 2, 2, GL_RGBA, GL_UNSIGNED_BYTE, wide.data());
  // Restored before the level is read, because pixel transfer also applies to glGetTexImage.
  glPixelTransferf(GL_RED_SCALE, 1);
  EXPECT_EQ(ReadLevel(), TexelBytes(2, 2, [&](int x, int y) { return window(x, y) & ~kRed; }));

  GLushort luminance[2 * 2];
  glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE_ALPHA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, wide.data());
  glGetTexImage(GL_TEXTURE_2D, 0, GL_LUMINANCE, GL_UNSIGNED_SHORT, luminance);
  // Element 3 is texel (1, 1). Widening 8 bits to 16 keeps the value in the high byte, so the
  // shift recovers it.
  EXPECT_EQ(luminance[3] >> 8, static_cast<int>(window(1, 1) >> 16 & 0xFF));
}

TEST_F(TextureFormatTest, ABorderIsStoredSampledAndReplaced) {
  Open();
  UseTexture();
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 6, 6, 1, GL_RGBA, GL_UNSIGNED_BYTE, TexelBytes(6, 6, Varied).data());
  // Offsets count from the interior, so -1 is the border. The square covers one border texel and
  // one interior texel each way, which are 0 and 1 in the stored image.
  LoadSubImage2D({-1, -1, 2, 2}, Solid(kGreen));
  const Pattern stored = [](int x, int y) { return x < 2 && y < 2 ? kGreen : Varied(x, y); };
  EXPECT_EQ(ReadLevel(), TexelBytes(6, 6, stored));
  DrawTexture({0, 0, 4, 4});
  EXPECT_TRUE(ImageIs(Present().Crop({0, 0, 4, 4}), [&](int x, int y) { return stored(x + 1, y + 1) & 0xFFFFFF; }));
  // A bordered level is kept out of video memory and therefore drawn by software.
  EXPECT_TRUE(machine().TextureBlocks().empty());
}

TEST_F(TextureFormatTest, ABorderedLevelReadsBackOnlyTheComponentsOfItsFormat) {
  Open();
  const Bytes texels = TexelBytes(3, 3, Solid(0x11223344));
  // RGB8 gives up the alpha 0x11 and returns 0xFF; intensity keeps the red 0x22 and returns it in
  // all four components.
  for (const auto& [format, texel] : {std::pair{GL_RGB8, 0xFF223344u}, {GL_INTENSITY8, 0x22222222u}}) {
    glTexImage2D(GL_TEXTURE_2D, 0, format, 3, 3, 1, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    EXPECT_EQ(ReadLevel(), TexelBytes(3, 3, Solid(texel))) << format;
  }
}

TEST_F(TextureFormatTest, OneDimensionalImages) {
  for (int border : {0, 1}) {
    Open();
    UseTexture(0, GL_TEXTURE_1D);
    const int width = 16 + 2 * border;
    glTexImage1D(GL_TEXTURE_1D, 0, GL_RGBA8, width, border, GL_RGBA, GL_UNSIGNED_BYTE,
                 TexelBytes(width, 1, Varied).data());
    // Offset 5 is in the interior, so with a border the green texel is number 6 of the stored row.
    glTexSubImage1D(GL_TEXTURE_1D, 0, 5, 1, GL_RGBA, GL_UNSIGNED_BYTE, TexelBytes(1, 1, Solid(kGreen)).data());
    const Pattern stored = [&](int x, int) { return x == 5 + border ? kGreen : Varied(x, 0); };
    EXPECT_EQ(ReadLevel(0, GL_TEXTURE_1D), TexelBytes(width, 1, stored));
    DrawTexture({0, 0, 16, 3});
    EXPECT_TRUE(ImageIs(Present().Crop({0, 0, 16, 3}), [&](int x, int) { return stored(x + border, 0) & 0xFFFFFF; }));
  }
}

}  // namespace
