/*
 * Checks how the software rasterizer samples textures and combines them with the fragment colour.
 * Small textures, often of a single colour, are loaded together with their filters and
 * environment, then a few primitives are drawn and pixels are read back. Expected colours are
 * worked out by hand from the GL equations, except in the last test, which compares whole windows
 * with those of the chip path. GL state carries over from one case to the next within a test, so a
 * case has to set whatever an earlier one changed.
 */
#include <vector>

#include "tests/soft/soft_test.h"

namespace {

using SoftTextureTest = SoftTest;

// The texels are 0xAARRGGBB.
void LoadLevel(int level, GLenum format, int width, int height, const std::vector<uint32_t>& texels, int border = 0) {
  // On a little-endian machine 0xAARRGGBB lies in memory as blue, green, red, alpha, which is what
  // GL_BGRA_EXT reads. Width and height include the border: 4 by 4 with a border of 1 has an
  // inside of 2 by 2.
  glTexImage2D(GL_TEXTURE_2D, level, format, width, height, border, GL_BGRA_EXT, GL_UNSIGNED_BYTE, texels.data());
}

// Acts on the active unit and the texture bound there. The minifying filter must be set even for
// plain textures, since GL starts with one that uses mipmaps, and a texture with a single larger
// level would then count as incomplete and be ignored.
void UseFilters(GLenum mode, GLenum minFilter = GL_NEAREST, GLenum magFilter = GL_NEAREST,
                GLenum target = GL_TEXTURE_2D) {
  glEnable(target);
  glTexParameteri(target, GL_TEXTURE_MIN_FILTER, minFilter);
  glTexParameteri(target, GL_TEXTURE_MAG_FILTER, magFilter);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, mode);
}

void LoadPlain(GLenum format, uint32_t texel) { LoadLevel(0, format, 8, 8, std::vector(64, texel)); }

// Levels of 8, 4, 2 and 1 texels in red, green, blue and white, so the colour read back tells
// which level was used, and a mix tells the weights. The 64 texels are enough for the largest
// level.
void LoadColouredLevels() {
  int level = 0;
  for (uint32_t color : {kRed, kGreen, kBlue, kWhite}) {
    LoadLevel(level, GL_RGB8, 8 >> level, 8 >> level, std::vector(64, color));
    ++level;
  }
}

// Draws one pixel with the given coordinates, which are divided by q, and returns its colour
// without the alpha.
uint32_t Sample(float s, float t, float q = 1) {
  glTexCoord4f(s, t, 0, q);
  Point(0.5f, 0.5f);
  return ArgbAt(0, 0) & kWhite;
}

constexpr uint32_t Argb(uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha) {
  return alpha << 24 | Rgb(red, green, blue);
}

// Multiples of 0.2 survive every texel format that the cases use.
constexpr uint32_t kFragment = Argb(204, 102, 51, 153), kTexel = Argb(102, 204, 255, 51);
// In bytes 0, 255, 153 and 51: the colour for GL_BLEND and the constant for the combiners.
constexpr GLfloat kEnvColor[] = {0, 1, 0.6f, 0.2f};

// The base format decides which channels the texture supplies; the fragment keeps the others.
// GL_MODULATE with GL_RGBA4 gives a red of 204 * 102 / 255 = 82, while GL_ALPHA leaves the colour
// alone. GL_DECAL mixes by the texel's alpha of 0.2, so red is 204 * 0.8 + 102 * 0.2 = 184.
// GL_BLEND mixes towards the environment colour by the texel: green is 102 * 0.2 + 255 * 0.8 =
// 224. GL_ADD clamps the colour at 255 but multiplies alpha, except for GL_INTENSITY.
TEST_F(SoftTextureTest, EnvironmentsFollowTheBaseFormat) {
  const struct {
    GLenum mode, format;
    uint32_t expected;
  } kCases[] = {
      {GL_MODULATE, GL_RGBA4, Argb(82, 82, 51, 31)},    {GL_MODULATE, GL_LUMINANCE, Argb(82, 41, 20, 153)},
      {GL_MODULATE, GL_ALPHA, Argb(204, 102, 51, 31)},  {GL_MODULATE, GL_INTENSITY, Argb(82, 41, 20, 61)},
      {GL_REPLACE, GL_RGB8, Argb(102, 204, 255, 153)},  {GL_REPLACE, GL_LUMINANCE_ALPHA, Argb(102, 102, 102, 51)},
      {GL_REPLACE, GL_ALPHA, Argb(204, 102, 51, 51)},   {GL_DECAL, GL_RGBA4, Argb(184, 122, 92, 153)},
      {GL_DECAL, GL_RGB8, Argb(102, 204, 255, 153)},    {GL_DECAL, GL_LUMINANCE, kFragment},
      {GL_BLEND, GL_RGBA4, Argb(122, 224, 153, 31)},    {GL_BLEND, GL_INTENSITY, Argb(122, 163, 92, 112)},
      {GL_ADD, GL_RGBA4, Argb(255, 255, 255, 31)},      {GL_ADD, GL_LUMINANCE, Argb(255, 204, 153, 153)},
      {GL_ADD, GL_INTENSITY, Argb(255, 204, 153, 255)},
  };
  OpenSoft();
  SetArgb(kFragment);
  glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, kEnvColor);
  for (const auto& [mode, format, expected] : kCases) {
    // One channel would be replaced by a sum of three.
    const bool grey = format == GL_LUMINANCE || format == GL_LUMINANCE_ALPHA || format == GL_INTENSITY;
    LoadPlain(format, grey ? Argb(102, 0, 0, 51) : kTexel);
    UseFilters(mode);
    DrawOverProbes();
    for (int at : kProbes) EXPECT_EQ(ArgbAt(at, at), expected) << std::hex << mode << ' ' << format << ' ' << at;
  }
}

// The first unit multiplies the fragment by green, so the previous colour is (0, 102, 0), distinct
// from the primary colour, texel and constant. GL_ADD_SIGNED_ARB at scale 2 gives a red of (102 +
// 0 - 127.5) * 2, clamped to 0. GL_INTERPOLATE_ARB uses the initial third source, the constant's
// alpha of 0.2: green is 204 * 0.2 + 102 * 0.8 = 122.
TEST_F(SoftTextureTest, CombineReadsEverySourceOnTheSecondUnit) {
  const struct {
    GLenum function, source0, operand0, source1;
    int scale;
    uint32_t expected;
  } kCases[] = {
      {GL_REPLACE, GL_CONSTANT_ARB, GL_SRC_COLOR, GL_TEXTURE, 1, Rgb(0, 255, 153)},
      {GL_REPLACE, GL_PREVIOUS_ARB, GL_SRC_COLOR, GL_TEXTURE, 1, Rgb(0, 102, 0)},
      {GL_REPLACE, GL_PRIMARY_COLOR_ARB, GL_ONE_MINUS_SRC_COLOR, GL_TEXTURE, 1, Rgb(51, 153, 204)},
      {GL_REPLACE, GL_TEXTURE, GL_ONE_MINUS_SRC_ALPHA, GL_TEXTURE, 1, Rgb(204, 204, 204)},
      {GL_MODULATE, GL_TEXTURE, GL_SRC_COLOR, GL_PRIMARY_COLOR_ARB, 4, Rgb(255, 255, 204)},
      {GL_ADD, GL_TEXTURE, GL_SRC_ALPHA, GL_PREVIOUS_ARB, 1, Rgb(51, 153, 51)},
      {GL_ADD_SIGNED_ARB, GL_TEXTURE, GL_SRC_COLOR, GL_PREVIOUS_ARB, 2, Rgb(0, 255, 255)},
      {GL_INTERPOLATE_ARB, GL_TEXTURE, GL_SRC_COLOR, GL_PREVIOUS_ARB, 1, Rgb(20, 122, 51)},
  };
  OpenSoft();
  SetArgb(kFragment);
  LoadPlain(GL_RGB8, kGreen);
  UseFilters(GL_MODULATE);
  glActiveTextureARB(GL_TEXTURE1_ARB);
  // Both units start with the same default texture, so without a name of its own this unit would
  // load over the green one.
  glBindTexture(GL_TEXTURE_2D, 1);
  LoadPlain(GL_RGBA4, kTexel);
  UseFilters(GL_COMBINE_ARB);
  glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, kEnvColor);
  for (const auto& [function, source0, operand0, source1, scale, expected] : kCases) {
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB_ARB, function);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB_ARB, source0);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB_ARB, operand0);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB_ARB, source1);
    glTexEnvi(GL_TEXTURE_ENV, GL_RGB_SCALE_ARB, scale);
    DrawOverProbes();
    // Alpha keeps its initial function, a product of texture and previous: 51 * 153 / 255 = 31.
    for (int at : kProbes) EXPECT_EQ(ArgbAt(at, at), 31u << 24 | expected) << std::hex << function << ' ' << source0;
  }
}

// The arguments are the texel's 0.2, the fragment's 0.6 and the constant's 0.4.
TEST_F(SoftTextureTest, CombineHasItsOwnFunctionForAlpha) {
  const struct {
    GLenum function, operand0;
    int scale, expected;
  } kCases[] = {{GL_REPLACE, GL_SRC_ALPHA, 1, 51},
                {GL_ADD, GL_SRC_ALPHA, 1, 204},
                {GL_ADD_SIGNED_ARB, GL_SRC_ALPHA, 2, 153},
                {GL_INTERPOLATE_ARB, GL_SRC_ALPHA, 1, 112},
                {GL_MODULATE, GL_ONE_MINUS_SRC_ALPHA, 2, 245}};
  OpenSoft();
  SetArgb(kFragment);
  LoadPlain(GL_RGBA4, kTexel);
  UseFilters(GL_COMBINE_ARB);
  const GLfloat constant[] = {0, 0, 0, 0.4f};
  glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, constant);
  // Colour stays at the initial modulation, hence 82, 82, 51 throughout. For alpha, the signed sum
  // is (0.2 + 0.6 - 0.5) * 2 = 0.6, or 153, and the interpolation is 0.2 * 0.4 + 0.6 * 0.6 = 0.44,
  // or 112.
  for (const auto& [function, operand0, scale, expected] : kCases) {
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA_ARB, function);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA_ARB, operand0);
    glTexEnvi(GL_TEXTURE_ENV, GL_ALPHA_SCALE, scale);
    FillWindow();
    EXPECT_EQ(ArgbAt(5, 5), Argb(82, 82, 51, expected)) << std::hex << function;
  }
}

// Border and inside hold the same texel, so the linear filter cannot change it and only the choice
// of channels shows. Luminance and intensity come from the red of 102, and what a format lacks
// comes from the fragment, such as the alpha of 153 under GL_LUMINANCE.
TEST_F(SoftTextureTest, ALevelWithABorderKeepsTheChannelsOfItsFormat) {
  const std::pair<GLenum, uint32_t> kCases[] = {{GL_ALPHA, Argb(204, 102, 51, 51)},
                                                {GL_LUMINANCE, Argb(102, 102, 102, 153)},
                                                {GL_LUMINANCE_ALPHA, Argb(102, 102, 102, 51)},
                                                {GL_INTENSITY, Argb(102, 102, 102, 102)},
                                                {GL_RGBA, kTexel}};
  OpenSoft();
  SetArgb(kFragment);
  UseFilters(GL_REPLACE, GL_LINEAR, GL_LINEAR);
  for (const auto& [format, expected] : kCases) {
    LoadLevel(0, format, 4, 4, std::vector(16, kTexel), 1);
    FillWindow();
    EXPECT_EQ(ArgbAt(5, 5), expected) << std::hex << format;
  }
}

TEST_F(SoftTextureTest, TheSpecularColourIsAddedAfterTexturing) {
  OpenSoft();
  LoadPlain(GL_RGB8, kRed);
  UseFilters(GL_REPLACE);
  const GLfloat specular[] = {0.4f, 0, 0.4f, 1};
  glMaterialfv(GL_FRONT, GL_SPECULAR, specular);
  // Kept apart, the specular colour survives GL_REPLACE, which discards the lit colour. It adds
  // 0.4 * 255 = 102 to the blue of the red texel, while red is already full.
  glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL_EXT, GL_SEPARATE_SPECULAR_COLOR_EXT);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  DrawOverProbes();
  for (int at : kProbes) EXPECT_TRUE(ColorNear(ReadBack().At(at, at), Rgb(255, 0, 102), 1)) << at;
}

TEST_F(SoftTextureTest, TheScaleChoosesTheMipmapLevel) {
  // A quad of 4 pixels shows 8 texels, a scale of 2 and so level 1. The bias is added to the
  // level, and 1e30 must end at the last one; -0.8 leaves 0.2, a fifth of green. At size 7 the
  // fraction is not a true logarithm but half of 1.306 - 1, or 0.153, and 255 * 0.153 = 39. With a
  // linear magnifying filter, magnification lasts up to level 0.5, so the last case stays red.
  const struct {
    GLenum minFilter, magFilter;
    float size, bias;
    uint32_t expected;
  } kCases[] = {
      {GL_NEAREST_MIPMAP_NEAREST, GL_NEAREST, 8, 0, kRed},
      {GL_NEAREST_MIPMAP_NEAREST, GL_NEAREST, 4, 0, kGreen},
      {GL_LINEAR_MIPMAP_NEAREST, GL_NEAREST, 2, 0, kBlue},
      {GL_LINEAR_MIPMAP_LINEAR, GL_NEAREST, 1, 0, kWhite},
      {GL_NEAREST_MIPMAP_NEAREST, GL_NEAREST, 4, 1, kBlue},
      {GL_NEAREST_MIPMAP_LINEAR, GL_NEAREST, 4, 1e30f, kWhite},
      {GL_NEAREST_MIPMAP_LINEAR, GL_NEAREST, 4, -0.8f, Rgb(204, 51, 0)},
      {GL_NEAREST_MIPMAP_LINEAR, GL_NEAREST, 16, 2, kRed},
      {GL_NEAREST_MIPMAP_LINEAR, GL_NEAREST, 7, 0, Rgb(216, 39, 0)},  // a squared scale of 1.306
      {GL_NEAREST_MIPMAP_LINEAR, GL_LINEAR, 7, 0, kRed},
  };
  OpenSoft();
  LoadColouredLevels();
  for (const auto& [minFilter, magFilter, size, bias, expected] : kCases) {
    UseFilters(GL_REPLACE, minFilter, magFilter);
    glTexEnvf(GL_TEXTURE_FILTER_CONTROL_EXT, GL_TEXTURE_LOD_BIAS_EXT, bias);
    Quad(8, 8, size, size);
    EXPECT_EQ(ArgbAt(8, 8) & kWhite, expected) << std::hex << minFilter << " size " << size << " bias " << bias;
  }
}

// One unit of s is 8 texels over 2 pixels, so 4 texels a pixel and level 2, blue. Only the change
// of s may count, not its values of 5 and 6.
TEST_F(SoftTextureTest, ALinesLevelDoesNotDependOnItsPlaceInTheTexture) {
  OpenSoft();
  LoadColouredLevels();
  UseFilters(GL_REPLACE, GL_NEAREST_MIPMAP_NEAREST);
  glBegin(GL_LINES);
  glTexCoord2f(5, 3);
  glVertex2f(10.5f, 10.5f);
  glTexCoord2f(6, 3);
  glVertex2f(12.5f, 10.5f);
  glEnd();
  EXPECT_TRUE(ShowsRect(ReadBack(), {10, 10, 2, 1}, kBlue));
}

TEST_F(SoftTextureTest, FiltersWrapOrMeetTheBorder) {
  const struct {
    GLenum filter, wrap;
    float s, t;
    uint32_t expected;
  } kCases[] = {
      {GL_NEAREST, GL_REPEAT, -0.25f, 2.25f, kGreen},        {GL_NEAREST, GL_CLAMP, -0.25f, 1, kBlue},
      {GL_LINEAR, GL_REPEAT, 0.35f, 0.25f, Rgb(204, 51, 0)}, {GL_LINEAR, GL_REPEAT, 0.25f, 0.15f, Rgb(204, 0, 51)},
      {GL_LINEAR, GL_CLAMP, 0.15f, 0.25f, Rgb(255, 51, 51)}, {GL_LINEAR, GL_CLAMP, 7, 0.75f, Rgb(128, 128, 128)},
      {GL_NEAREST, GL_CLAMP, INFINITY, NAN, kRed},           {GL_NEAREST, GL_REPEAT, 1e30f, -1e30f, kRed},
  };
  OpenSoft();
  const GLfloat white[] = {1, 1, 1, 1};
  // Both rounds expect the same colours. First the white outside the 2 by 2 texels is the border
  // colour; then it is a border in the image, and the border colour is zeroed so that using it
  // would show.
  for (int border : {0, 1}) {
    if (border) {
      std::vector<uint32_t> texels(16, kWhite);
      texels[5] = kRed, texels[6] = kGreen, texels[9] = kBlue, texels[10] = kBlack;
      LoadLevel(0, GL_RGB8, 4, 4, texels, 1);
    } else {
      LoadLevel(0, GL_RGB8, 2, 2, {kRed, kGreen, kBlue, kBlack});
    }
    const GLfloat none[4] = {};
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border ? none : white);
    // At s = 0.35 the linear filter stands at 0.35 * 2 - 0.5 = 0.2, four fifths red and one fifth
    // green. At 0.15 it stands at -0.2, so a fifth comes from the border when clamped.
    for (const auto& [filter, wrap, s, t, expected] : kCases) {
      UseFilters(GL_REPLACE, filter, filter);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
      EXPECT_EQ(Sample(s, t), expected) << "border " << border << " at " << s << ' ' << t;
    }
    // Dividing by a q of 0 gives no finite coordinate, and like the infinite and NaN ones above it
    // must land on the first texel.
    EXPECT_EQ(Sample(0.75f, 0.75f, 0), kRed);
  }
}

TEST_F(SoftTextureTest, ASmoothPointWeighsTheTexturedAlphaByItsCoverage) {
  OpenSoft();
  LoadLevel(0, GL_RGBA8, 8, 8, std::vector(64, Argb(255, 255, 255, 128)));
  UseFilters(GL_REPLACE);
  glEnable(GL_POINT_SMOOTH);
  SetArgb(0xFF000000);
  glTexCoord2f(0.5f, 0.5f);
  Point(10.5f, 10.5f);
  // The texel's alpha replaces the fragment's 255 and is then scaled by a coverage of 3/4: 128 *
  // 0.75 = 96.
  EXPECT_EQ(ArgbAt(10, 10), Argb(255, 255, 255, 96));
}

// A linear filter under GL_CLAMP reaches one texel beyond the level, which a compressed level lacks as well.
TEST_F(SoftTextureTest, ACompressedLevelMeetsTheBorderColour) {
  OpenSoft();
  constexpr uint8_t kWhiteBlock[8] = {0xFF, 0xFF, 0, 0, 0, 0, 0, 0};
  glCompressedTexImage2DARB(GL_TEXTURE_2D, 0, GL_COMPRESSED_RGB_S3TC_DXT1_EXT, 4, 4, 0, sizeof kWhiteBlock,
                            kWhiteBlock);
  const GLfloat blue[] = {0, 0, 1, 1};
  glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, blue);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
  UseFilters(GL_REPLACE, GL_LINEAR, GL_LINEAR);
  EXPECT_EQ(Sample(0.5f, 0.5f), Rgb(248, 252, 248));  // the block decoder does not replicate the high bits
  // On an edge half the weight is border: 248 / 2 = 124, and blue is (248 + 255) / 2, rounded to
  // 252. In the corner below, three quarters are border, which leaves 248 / 4 = 62.
  EXPECT_EQ(Sample(0, 0.5f), Rgb(124, 126, 252));
  EXPECT_EQ(Sample(0.5f, 1), Rgb(124, 126, 252));
  EXPECT_EQ(Sample(1, 0), Rgb(62, 63, 253));
  EXPECT_GL_ERROR(GL_NO_ERROR);
}

TEST_F(SoftTextureTest, AOneDimensionalTextureIgnoresT) {
  OpenSoft();
  const uint32_t texels[] = {kWhite, kRed, kGreen, kBlue};
  for (int border : {0, 1}) {
    // Without a border the image is red and green, starting at the second texel. With one it
    // starts at the first, so white and blue become the border.
    glTexImage1D(GL_TEXTURE_1D, 0, GL_RGB8, 2 + 2 * border, border, GL_BGRA_EXT, GL_UNSIGNED_BYTE, texels + 1 - border);
    UseFilters(GL_REPLACE, GL_LINEAR, GL_LINEAR, GL_TEXTURE_1D);
    glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    EXPECT_EQ(Sample(0.35f, 9), Rgb(204, 51, 0)) << border;
    // A fifth of the weight lies beyond the last texel: the blue border texel, or else the border
    // colour, which is still its initial black.
    EXPECT_EQ(Sample(0.85f, 0), Rgb(0, 204, border ? 51 : 0)) << border;
  }
}

// The quad fills the window, so that the smooth fill has a rim only along its diagonal.
TEST_F(SoftTextureTest, PerspectiveAgreesWithTheChip) {
  const auto draw = [&](Path path, bool smooth) {
    Open({.path = path});
    std::vector<uint32_t> texels;
    // Both channels fall and rise again by 30 a texel, so there is no sharp jump where the texture
    // repeats.
    for (int i = 0; i < 256; ++i) texels.push_back(Rgb(std::abs(i % 16 - 8) * 30, std::abs(i / 16 - 8) * 30, 0));
    LoadLevel(0, GL_RGB8, 16, 16, texels);
    UseFilters(GL_REPLACE, GL_LINEAR, GL_LINEAR);
    if (smooth) glEnable(GL_POLYGON_SMOOTH);
    glBegin(GL_TRIANGLE_FAN);
    for (const auto& [s, t] : {std::pair{0.0f, 0.0f}, {1, 0}, {1, 1}, {0, 1}}) {
      // Position is multiplied by the w that it is later divided by, so the quad still fills the
      // window while the texture is foreshortened: halfway up, t is 0.25 and not 0.5.
      const float w = 1 + 2 * t;
      glTexCoord2f(s, t);
      glVertex4f(s * kSize * w, t * kSize * w, 0, w);
    }
    glEnd();
    return Present();
  };
  const sim::Image chip = draw(Path::kChip, false);
  EXPECT_TRUE(SameImage(draw(Path::kSoftware, false), chip, 1));
  // A rim pixel samples up to 3/8 of a pixel from its centre, where a channel changes by as much as 25 a pixel.
  EXPECT_TRUE(SameImage(draw(Path::kSoftware, true), chip, 10));
}

}  // namespace
