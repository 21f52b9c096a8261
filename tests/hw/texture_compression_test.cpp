// Compressed levels: made by the encoder or given as blocks.
#include "tests/support/gl_test.h"
#include "tests/support/textures.h"

namespace {

using TextureCompressionTest = GlTest;

constexpr GLenum kDxt1 = GL_COMPRESSED_RGB_S3TC_DXT1_EXT;
constexpr GLenum kDxt3 = GL_COMPRESSED_RGBA_S3TC_DXT3_EXT;
constexpr GLenum kDxt5 = GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
constexpr GLenum kS3tcRgb = 0x83A0;

// The software decoder does not fill the low bits of a channel.
int ToleranceOf(Path path) { return path == Path::kSoftware ? 7 : 0; }

// Asks for the size first, since glGetCompressedTexImageARB writes the whole level without knowing
// how long the buffer is. The level must already be compressed.
Bytes ReadBlocks(int level = 0) {
  Bytes blocks(LevelParameter(GL_TEXTURE_COMPRESSED_IMAGE_SIZE_ARB, level));
  glGetCompressedTexImageARB(GL_TEXTURE_2D, level, blocks.data());
  return blocks;
}

// Black or white at random, which blocks hold without loss.
uint32_t Speckles(int x, int y) { return Varied(x, y) & 1 ? kWhite : kBlack; }

// Each level makes a round trip: the texels are encoded, the blocks read back, and those same
// blocks replace the level before it is drawn.
TEST_F(TextureCompressionTest, EveryShapeIsDrawnAndReturnedBlockForBlock) {
  const std::pair<int, int> kShapes[] = {{1, 1},  {2, 2},    {8, 2},   {1, 16},  {16, 16},
                                         {64, 8}, {128, 32}, {512, 4}, {128, 64}};
  for (Path path : kPaths) {
    Open({.width = 512, .path = path});
    UseTexture();
    // The RGB rows are packed tightly. With the default alignment of 4, a row one texel wide would
    // be read as 4 bytes instead of 3.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (const auto& [format, blockBytes] : {std::pair{kDxt1, 8u}, {kDxt3, 16u}}) {
      for (const auto& [width, height] : kShapes) {
        SCOPED_TRACE(testing::Message() << path << ", " << blockBytes << " bytes, " << width << " x " << height);
        glTexImage2D(GL_TEXTURE_2D, 0, format, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE,
                     TexelBytes(width, height, Speckles, 3).data());
        const Bytes blocks = ReadBlocks();
        // Partial blocks count in full: 1 x 16 texels need 1 * 4 blocks, which is 32 bytes at 8
        // bytes a block.
        EXPECT_EQ(blocks.size(), (width + 3) / 4 * ((height + 3) / 4) * blockBytes);
        glCompressedTexImage2DARB(GL_TEXTURE_2D, 0, format, width, height, 0, blocks.size(), blocks.data());
        DrawTexture({0, 0, width, height});
        EXPECT_TRUE(ImageIs(Present().Crop({0, 0, width, height}), Speckles, ToleranceOf(path)));
        EXPECT_GL_ERROR(GL_NO_ERROR);
      }
    }
  }
}

TEST_F(TextureCompressionTest, AnyClientFormatIsEncoded) {
  Open();
  const std::vector<float> white(16, 1.0f);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, 4, 4, 0, GL_LUMINANCE, GL_FLOAT, white.data());
  EXPECT_EQ(LevelParameter(GL_TEXTURE_COMPONENTS), static_cast<GLint>(kDxt1));
  // The end colours come first, black and then white; each 0x55 holds four codes of 1, which
  // choose white.
  EXPECT_EQ(ReadBlocks(), (Bytes{0x00, 0x00, 0xFF, 0xFF, 0x55, 0x55, 0x55, 0x55}));

  // The bytes have red first but are declared blue first, so 0xFF arrives as blue. Five bits bring
  // it back as 0xF8.
  glTexImage2D(GL_TEXTURE_2D, 0, kDxt5, 4, 4, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE,
               TexelBytes(4, 4, Solid(0x80FF0000)).data());
  EXPECT_EQ(LevelParameter(GL_TEXTURE_COMPONENTS), static_cast<GLint>(kDxt3));
  EXPECT_EQ(ReadLevel(), TexelBytes(4, 4, Solid(0x800000F8)));
}

// Three drawings alternate with three changes, and the picture is taken at the end. Blocks
// replaced too early would show later colours in rows drawn before.
TEST_F(TextureCompressionTest, BlocksAreReplacedInOrderWithDrawing) {
  Open();
  UseTexture();
  LoadImage2D(kDxt1, 16, 4, Solid(kRed));
  DrawTexture({0, 4, 16, 4});
  LoadSubImage2D({4, 0, 4, 4}, Solid(kGreen));
  const Bytes blue = {0x1F, 0x00, 0, 0, 0, 0, 0, 0};
  glCompressedTexSubImage2DARB(GL_TEXTURE_2D, 0, 8, 0, 4, 4, kDxt1, 8, blue.data());
  glClearColor(1, 1, 1, 1);
  glScissor(32, 32, 4, 4);
  glEnable(GL_SCISSOR_TEST);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  DrawTexture({0, 8, 16, 4});
  glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 12, 0, 32, 32, 4, 4);
  DrawTexture({0, 0, 16, 4});

  // Rows go by position, not by time: the second was drawn first, then the third, and the first
  // last.
  constexpr uint32_t kRows[3][4] = {
      {kRed, kGreen, kBlue, kWhite}, {kRed, kRed, kRed, kRed}, {kRed, kGreen, kBlue, kRed}};
  EXPECT_TRUE(ImageIs(Present().Crop({0, 0, 16, 12}), [&](int x, int y) { return kRows[y / 4][x / 4]; }));
}

TEST_F(TextureCompressionTest, Dxt5BlocksAreDecodedInSoftware) {
  Open();
  UseTexture();
  // Alphas from 210 to 0 with the codes 0, 1, 2, 7; colours from blue to red with the codes 0, 1, 2, 3.
  const Bytes block = {210, 0, 0x88, 0x0E, 0, 0, 0, 0, 0x1F, 0x00, 0x00, 0xF8, 0xE4, 0, 0, 0};
  glCompressedTexImage2DARB(GL_TEXTURE_2D, 0, kDxt5, 4, 1, 0, 16, block.data());
  // Alpha code 2 gives 6 * 210 / 7 = 180 and code 7 gives 210 / 7 = 30. Colour code 2 is two parts
  // blue to one part red, 0x5500AA.
  constexpr uint32_t kTexels[] = {0xD20000FF, 0x00FF0000, 0xB45500AA, 0x1EAA0055};
  EXPECT_EQ(ReadLevel(), TexelBytes(4, 1, [&](int x, int) { return kTexels[x]; }));
  DrawTexture({0, 0, 4, 1});
  EXPECT_TRUE(ImageIs(Present().Crop({0, 0, 4, 1}), [&](int x, int) { return kTexels[x] & 0xFFFFFF; }));
  // No texture block in video memory means that the chip had nothing to sample.
  EXPECT_TRUE(machine().TextureBlocks().empty());
}

TEST_F(TextureCompressionTest, ANegativeLevelLoadsAWholeChain) {
  Open();
  Bytes chain(8 * (2 + 1 + 1 + 1));  // 8 x 4 down to 1 x 1
  // The 40 bytes all differ, so a block that lands in the wrong level or place shows up.
  for (size_t i = 0; i < chain.size(); ++i) chain[i] = static_cast<uint8_t>(i);
  glTexImage2D(GL_TEXTURE_2D, -3, kS3tcRgb, 8, 4, 0, kS3tcRgb, GL_UNSIGNED_BYTE, chain.data());
  Bytes stored;
  for (int level = 0; level < 4; ++level) {
    for (uint8_t byte : ReadBlocks(level)) stored.push_back(byte);
  }
  EXPECT_EQ(stored, chain);
  EXPECT_EQ(machine().TextureBlocks().size(), 1u);
}

TEST_F(TextureCompressionTest, ClampingBlendsInTheBorderColour) {
  Open({.path = Path::kSoftware});
  UseTexture();
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
  const GLfloat green[] = {0, 1, 0, 1};
  glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, green);
  for (GLenum format : {kDxt1, GL_RGB8}) {
    LoadImage2D(format, 4, 4, Solid(kBlack));
    // glRecti sends no texture coordinates, so all corners take this one. At s = 0 the linear
    // filter weighs border and first texel equally, and 255 / 2 is about 0x80 of green.
    glTexCoord2f(0, 0.5f);
    glRecti(0, 0, 4, 4);
    EXPECT_TRUE(ColorNear(Present().At(1, 1), 0x008000, 1)) << format;
  }
}

}  // namespace
