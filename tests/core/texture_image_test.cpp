// The checks of the image and colour-table commands, proxies, and colour tables as they read back.
#include "tests/support/gl_test.h"
#include "tests/support/textures.h"

namespace {

using TextureImageTest = GlTest;

constexpr GLenum k2D = GL_TEXTURE_2D;
constexpr GLenum kByte = GL_UNSIGNED_BYTE;
constexpr GLenum kDxt1 = GL_COMPRESSED_RGB_S3TC_DXT1_EXT;
constexpr GLenum kDxt5 = GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
// The image cases pass these both as internal format and as client format. Giving two different
// ones in a single command is the row that expects GL_INVALID_OPERATION.
constexpr GLenum kS3tcRgb = 0x83A0, kS3tcRgba = 0x83A2;

// Source of the uploads and destination of the refused reads. Several commands name far more than
// these 4096 bytes, such as a table of 4096 floats (16384 bytes), so they rely on the driver
// giving up before it reads.
uint8_t data[4096];

struct Case {
  const char* what;
  GLenum error;
  // A plain function pointer, so the lambdas cannot capture. Whatever they use has to be a
  // constant or have static storage, as `data` does.
  void (*command)();
};

// Level 0 has 8 x 8 texels, level 1 DXT1 blocks, level 2 DXT5 blocks, level 3 colour indices, level 4 nothing.
const Case kImageCases[] = {
    {"width 5", GL_INVALID_VALUE, [] { glTexImage2D(k2D, 0, 4, 5, 4, 0, GL_RGBA, kByte, data); }},
    {"narrower than its border", GL_INVALID_VALUE, [] { glTexImage2D(k2D, 0, 4, 0, 6, 1, GL_RGBA, kByte, data); }},
    {"border 2", GL_INVALID_VALUE, [] { glTexImage2D(k2D, 0, 4, 8, 8, 2, GL_RGBA, kByte, data); }},
    {"too large for its level", GL_INVALID_VALUE, [] { glTexImage2D(k2D, 2, 4, 1024, 1, 0, GL_RGBA, kByte, data); }},
    {"huge", GL_INVALID_VALUE, [] { glTexImage2D(k2D, 4, 4, 1 << 30, 1, 0, GL_RGBA, kByte, data); }},
    {"negative level", GL_INVALID_VALUE, [] { glTexImage2D(k2D, -1, 4, 8, 8, 0, GL_RGBA, kByte, data); }},
    {"level -12", GL_INVALID_VALUE, [] { glTexImage2D(k2D, -12, kS3tcRgb, 4, 4, 0, kS3tcRgb, kByte, data); }},
    {"1D target", GL_INVALID_ENUM, [] { glTexImage2D(GL_TEXTURE_1D, 0, 4, 4, 4, 0, GL_RGBA, kByte, data); }},
    {"GL_RGB2_EXT", GL_INVALID_ENUM, [] { glTexImage2D(k2D, 0, GL_RGB2_EXT, 4, 4, 0, GL_RGBA, kByte, data); }},
    {"bitmap colours", GL_INVALID_ENUM, [] { glTexImage2D(k2D, 0, 4, 4, 4, 0, GL_RGBA, GL_BITMAP, data); }},
    {"four fields for RGB", GL_INVALID_OPERATION,
     [] { glTexImage2D(k2D, 0, 4, 4, 4, 0, GL_RGB, GL_UNSIGNED_SHORT_4_4_4_4_EXT, data); }},
    {"colours as indices", GL_INVALID_VALUE,
     [] { glTexImage2D(k2D, 0, GL_COLOR_INDEX8_EXT, 4, 4, 0, GL_RED, kByte, data); }},
    {"blocks of another size", GL_INVALID_OPERATION,
     [] { glTexImage2D(k2D, 0, kS3tcRgba, 4, 4, 0, kS3tcRgb, kByte, data); }},
    {"compressed 1D is ignored", GL_NO_ERROR, [] { glTexImage1D(k2D, 0, kDxt1, 5, 0, GL_RGB, kByte, data); }},
    {"past the edge", GL_INVALID_VALUE, [] { glTexSubImage2D(k2D, 0, 5, 0, 4, 1, GL_RGBA, kByte, data); }},
    {"sum wraps", GL_INVALID_VALUE, [] { glTexSubImage2D(k2D, 0, 4, 0, INT32_MAX, 1, GL_RGBA, kByte, data); }},
    {"empty rectangle", GL_NO_ERROR, [] { glTexSubImage2D(k2D, 0, 8, 8, 0, 0, GL_RGBA, kByte, data); }},
    {"empty level", GL_INVALID_OPERATION, [] { glTexSubImage2D(k2D, 4, 0, 0, 1, 1, GL_RGBA, kByte, data); }},
    {"part of a block", GL_INVALID_OPERATION, [] { glTexSubImage2D(k2D, 1, 2, 0, 4, 4, GL_RGBA, kByte, data); }},
    {"texels into DXT5", GL_INVALID_OPERATION, [] { glTexSubImage2D(k2D, 2, 0, 0, 4, 4, GL_RGBA, kByte, data); }},
    {"copy as 3", GL_INVALID_ENUM, [] { glCopyTexImage2D(k2D, 0, 3, 0, 0, 4, 4, 0); }},
    {"copy into indices", GL_INVALID_OPERATION, [] { glCopyTexSubImage2D(k2D, 3, 0, 0, 0, 0, 1, 1); }},
    {"16 x 2 in one block", GL_INVALID_OPERATION, [] { glCompressedTexImage2DARB(k2D, 0, kDxt1, 16, 2, 0, 8, data); }},
    {"12 texels of blocks", GL_INVALID_VALUE, [] { glCompressedTexImage2DARB(k2D, 0, kDxt1, 12, 4, 0, 24, data); }},
    {"blocks into texels", GL_INVALID_OPERATION,
     [] { glCompressedTexSubImage2DARB(k2D, 0, 0, 0, 4, 4, GL_RGBA8, 0, data); }},
    {"blocks outside", GL_INVALID_OPERATION, [] { glCompressedTexSubImage2DARB(k2D, 1, 8, 0, 4, 4, kDxt1, 8, data); }},
    {"blocks of that level", GL_NO_ERROR, [] { glCompressedTexSubImage2DARB(k2D, 2, 0, 0, 4, 4, kDxt5, 16, data); }},
    {"compressed 1D", GL_INVALID_OPERATION, [] { glCompressedTexImage1DARB(GL_TEXTURE_1D, 0, kDxt1, 4, 0, 8, data); }},
    {"blocks of texels", GL_INVALID_OPERATION, [] { glGetCompressedTexImageARB(k2D, 0, data); }},
    {"texels of a proxy", GL_INVALID_ENUM, [] { glGetTexImage(GL_PROXY_TEXTURE_2D, 0, GL_RGBA, kByte, data); }},
    {"level 12", GL_INVALID_VALUE, [] { LevelParameter(GL_TEXTURE_WIDTH, 12); }},
};

// These run against a table of 4 entries, so a start of 3 with 2 entries ends at 5 and is past the
// end, and 3 + INT32_MAX does not fit a signed 32-bit sum. Where two arguments are bad, the row
// fixes which one is reported: target 0 wins over width 6.
const Case kTableCases[] = {
    {"width 6", GL_INVALID_VALUE, [] { glColorTableEXT(k2D, GL_RGB, 6, GL_RGB, kByte, data); }},
    {"target first", GL_INVALID_ENUM, [] { glColorTableEXT(0, GL_RGB, 6, GL_RGB, kByte, data); }},
    {"format 3", GL_INVALID_ENUM, [] { glColorTableEXT(k2D, 3, 4, GL_RGB, kByte, data); }},
    {"indices", GL_INVALID_ENUM, [] { glColorTableEXT(k2D, GL_RGB, 4, GL_COLOR_INDEX, kByte, data); }},
    {"4096 floats", GL_TABLE_TOO_LARGE, [] { glColorTableEXT(k2D, GL_RGBA, 4096, GL_RED, GL_FLOAT, data); }},
    {"4096 copied", GL_TABLE_TOO_LARGE, [] { glCopyColorTableEXT(k2D, GL_RGB, 0, 0, 4096); }},
    {"past the end", GL_INVALID_VALUE, [] { glColorSubTableEXT(k2D, 3, 2, GL_RGB, kByte, data); }},
    {"sum wraps", GL_INVALID_VALUE, [] { glColorSubTableEXT(k2D, 3, INT32_MAX, GL_RGB, kByte, data); }},
    {"part of the shared one", GL_INVALID_ENUM,
     [] { glColorSubTableEXT(GL_SHARED_TEXTURE_PALETTE_EXT, 0, 0, GL_RGB, kByte, data); }},
    {"entries of a proxy", GL_INVALID_ENUM, [] { glGetColorTableEXT(GL_PROXY_TEXTURE_2D, GL_RGB, kByte, data); }},
};

// Starts at -1 so that a query that writes nothing is not taken for the 0 that the proxy test
// expects.
GLint TableParameter(GLenum target, GLenum pname) {
  GLint value = -1;
  glGetColorTableParameterivEXT(target, pname, &value);
  return value;
}

// The size is asked of the driver first, 4 bytes to an entry, so a table that wrongly changed its
// width shows up as a difference in length as well as in content.
Bytes ReadTable(GLenum target = k2D) {
  Bytes entries(4 * TableParameter(target, GL_COLOR_TABLE_WIDTH_EXT));
  glGetColorTableEXT(target, GL_RGBA, kByte, entries.data());
  return entries;
}

TEST_F(TextureImageTest, ARefusedImageChangesNothing) {
  Open();
  LoadImage2D(GL_RGBA8, 8, 8, Varied);
  LoadImage2D(kDxt1, 8, 8, Varied, 1);
  // A 4 x 4 DXT5 image is one block of 16 bytes.
  glCompressedTexImage2DARB(k2D, 2, kDxt5, 4, 4, 0, 16, data);
  glTexImage2D(k2D, 3, GL_COLOR_INDEX8_EXT, 4, 4, 0, GL_COLOR_INDEX, kByte, data);
  // The rows share one texture with no reset between them, so the accepted ones must leave level 0
  // alone too. Some of the sums: offset 5 plus 4 texels is 9, past the width of 8; width 0 with
  // border 1 leaves an interior of -2; width 1024 at level 2 implies a level 0 of 4096, a size the
  // proxy test also sees refused.
  for (const Case& c : kImageCases) {
    c.command();
    // Read before ReadLevel, so that the error is that of the command and not of the check that
    // follows.
    EXPECT_EQ(glGetError(), c.error) << c.what;
    EXPECT_EQ(ReadLevel(), TexelBytes(8, 8, Varied)) << c.what;
  }
}

TEST_F(TextureImageTest, ARefusedTableChangesNothing) {
  Open();
  const Bytes entries = TexelBytes(4, 1, Varied);
  glColorTableEXT(k2D, GL_RGBA8, 4, GL_RGBA, kByte, entries.data());
  for (const Case& c : kTableCases) {
    c.command();
    EXPECT_EQ(glGetError(), c.error) << c.what;
    EXPECT_EQ(ReadTable(), entries) << c.what;
  }
  // A table of 256 entries cannot reuse the idea of the old one until its own memory is there.
  // With the allocation failing, the 4 entries must still read back.
  machine().faults().Fail(sim::Call::kAllocation);
  glColorTableEXT(k2D, GL_RGBA8, 256, GL_RGBA, kByte, data);
  EXPECT_GL_ERROR(GL_OUT_OF_MEMORY);
  EXPECT_EQ(ReadTable(), entries);
}

// The second image of each pair may take the place of the first on the card.
TEST_F(TextureImageTest, AnImageOfTheSameSizeKeepsItsOwnBorderAndFormat) {
  Open();
  const struct {
    GLenum internalFormat;
    GLint border;
  } kCases[] = {{GL_RGBA8, 0}, {GL_RGBA8, 1}, {GL_RGBA8, 1}, {GL_INTENSITY8, 0}, {GL_INTENSITY8, 0}, {GL_RGBA8, 0}};
  Pattern pattern = Varied;
  for (const auto& [internalFormat, border] : kCases) {
    // Swaps the coordinates and flips bits, so that an image left over from the round before
    // differs at least along the diagonal. The old pattern is captured by value; by reference the
    // new function would call itself without end.
    pattern = [pattern](int x, int y) { return pattern(y, x) ^ 0x11111111; };
    // The width and height include the border, so 4 is legal for both values: 4 + 2 * 0 and 2 + 2
    // * 1. That keeps the size given the same in all six rounds.
    glTexImage2D(k2D, 0, internalFormat, 4, 4, border, GL_RGBA, kByte, TexelBytes(4, 4, pattern).data());
    EXPECT_GL_ERROR(GL_NO_ERROR) << internalFormat << " " << border;
    EXPECT_EQ(LevelParameter(GL_TEXTURE_BORDER), border) << internalFormat;
    EXPECT_EQ(LevelParameter(GL_TEXTURE_COMPONENTS), static_cast<GLint>(internalFormat)) << border;
    // Just the first and the last round can be compared whole. The last follows an intensity image
    // of the same size, so a format kept by mistake would show here.
    if (internalFormat == GL_RGBA8 && border == 0) {
      EXPECT_EQ(ReadLevel(), TexelBytes(4, 4, pattern));
    }
  }
}

TEST_F(TextureImageTest, ProxiesReadNoDataAndForgetWhatIsTooLarge) {
  constexpr GLenum kProxy = GL_PROXY_TEXTURE_2D;
  Open();
  // Reading 256 x 256 RGBA texels would take 262144 bytes, far beyond `data`. A proxy records the
  // size and format alone, and the bound texture keeps its width of 0.
  glTexImage2D(kProxy, 0, GL_RGB5, 256, 256, 0, GL_RGBA, kByte, data);
  EXPECT_EQ(LevelParameter(GL_TEXTURE_WIDTH, 0, kProxy), 256);
  EXPECT_EQ(LevelParameter(GL_TEXTURE_GREEN_SIZE, 0, kProxy), 5);
  EXPECT_EQ(LevelParameter(GL_TEXTURE_WIDTH), 0);
  glTexImage2D(kProxy, 0, GL_RGB5, 4096, 4096, 0, GL_RGBA, kByte, data);
  EXPECT_GL_ERROR(GL_INVALID_VALUE);
  EXPECT_EQ(LevelParameter(GL_TEXTURE_WIDTH, 0, kProxy), 0);
  // The component count goes back to its initial value, which is 1 and not 0.
  EXPECT_EQ(LevelParameter(GL_TEXTURE_COMPONENTS, 0, kProxy), 1);

  glColorTableEXT(kProxy, GL_RGB8, 8192, GL_RGBA, kByte, data);
  EXPECT_EQ(TableParameter(kProxy, GL_COLOR_TABLE_WIDTH_EXT), 8192);
  EXPECT_EQ(TableParameter(kProxy, GL_COLOR_TABLE_BLUE_SIZE_EXT), 8);
  // Unlike the proxy image above, a proxy table that is too large raises no error. The zeroed
  // width and format are the whole answer.
  glColorTableEXT(kProxy, GL_RGB8, 16384, GL_RGBA, kByte, data);
  EXPECT_GL_ERROR(GL_NO_ERROR);
  EXPECT_EQ(TableParameter(kProxy, GL_COLOR_TABLE_WIDTH_EXT), 0);
  EXPECT_EQ(TableParameter(kProxy, GL_COLOR_TABLE_FORMAT_EXT), 0);
}

TEST_F(TextureImageTest, TablesKeepTheComponentsOfTheirFormat) {
  // Colours are written alpha, red, green, blue from the high byte, so the source has alpha 0x12
  // and red 0x34. Luminance and intensity take red and read back in red alone, and a format
  // without alpha reads back 0xFF. GL_RGBA4 and GL_R3_G3_B2 still return eight bits per component.
  const std::pair<GLenum, uint32_t> kCases[] = {
      {GL_RGBA4, 0x12345678},     {GL_R3_G3_B2, 0xFF345678},          {GL_ALPHA, 0x12000000},
      {GL_LUMINANCE, 0xFF340000}, {GL_LUMINANCE8_ALPHA8, 0x12340000}, {GL_INTENSITY, 0xFF340000}};
  Open({.bits = 16});
  glPixelTransferf(GL_RED_SCALE, 0);  // does not apply
  for (const auto& [format, entry] : kCases) {
    glColorTableEXT(k2D, format, 4096, GL_RGBA, kByte, TexelBytes(4096, 1, Solid(0x12345678)).data());
    EXPECT_EQ(ReadTable(), TexelBytes(4096, 1, Solid(entry))) << format;
  }
}

TEST_F(TextureImageTest, ACopiedTableReachesTheChip) {
  Open();
  ClearTo(kBlue);
  SetColor(kGreen);
  glRecti(0, 0, 1, 1);
  UseTexture();
  glTexImage2D(k2D, 0, GL_COLOR_INDEX8_EXT, 2, 1, 0, GL_COLOR_INDEX, kByte, Bytes{3, 2}.data());
  // Starting at x = -2, entries 0 and 1 fall outside the window, entry 2 is the green pixel at x =
  // 0 and entry 3 the blue one at x = 1. The indices 3 and 2 therefore draw blue, then green.
  glCopyColorTableEXT(k2D, GL_RGB, -2, 0, 4);
  DrawTexture({8, 8, 2, 1});
  const sim::Image picture = Present();
  EXPECT_EQ(picture.At(8, 8), kBlue);
  EXPECT_EQ(picture.At(9, 8), kGreen);
}

}  // namespace
