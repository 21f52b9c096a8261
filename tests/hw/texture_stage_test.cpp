// Texture environments and sampling on the chip's two stages.
#include <algorithm>
#include <cmath>
#include <numeric>

#include "tests/hw/chip_test.h"
#include "wire/escape.h"

namespace {

using Channels = std::array<double, 4>;

constexpr uint32_t kPrimary = 0xCC6699E0, kTexel = 0x66B04020, kOtherTexel = 0xAA80FFC0, kConstant = 0x3320C070;

// Gives red, green, blue, alpha from 0 to 1, the order GL takes, though the argument has alpha on
// top: kPrimary becomes 0.4, 0.6, 0.878, 0.8.
Channels ChannelsOf(uint32_t argb) {
  return {(argb >> 16 & 0xFF) / 255.0, (argb >> 8 & 0xFF) / 255.0, (argb & 0xFF) / 255.0, (argb >> 24) / 255.0};
}

// GL's rules for the fixed modes.
Channels Environment(GLenum mode, GLenum format, Channels fragment, uint32_t argb) {
  Channels texel = ChannelsOf(argb);
  const Channels constant = ChannelsOf(kConstant);
  // Luminance, intensity and both together keep one value, taken from red. GL_ALPHA8 passes here
  // too, but its colours are skipped below.
  if (format != GL_RGB8 && format != GL_RGBA8) texel[1] = texel[2] = texel[0];
  if (format == GL_INTENSITY8) texel[3] = texel[0];
  for (int c = 0; c < 4; ++c) {
    // A component that the format lacks leaves the fragment as it was, whatever the mode.
    const bool lacking = c == 3 ? format == GL_RGB8 || format == GL_LUMINANCE8 : format == GL_ALPHA8;
    if (lacking) continue;
    // Adding and blending treat alpha as a colour only for intensity; otherwise it falls through
    // to the product at the end.
    const bool likeColor = c < 3 || format == GL_INTENSITY8;
    double& f = fragment[c];
    if (mode == GL_REPLACE) {
      f = texel[c];
    } else if (mode == GL_DECAL) {
      if (c < 3) f = std::lerp(f, texel[c], format == GL_RGB8 ? 1 : texel[3]);
    } else if (mode == GL_ADD && likeColor) {
      f = std::min(f + texel[c], 1.0);
    } else if (mode == GL_BLEND && likeColor) {
      // Runs from the fragment at texel 0 to the constant at texel 1. With a constant of 0 this is
      // f * (1 - texel).
      f = std::lerp(f, constant[c], texel[c]);
    } else {
      f *= texel[c];
    }
  }
  return fragment;
}

// Acts on the active unit, as does SetConstant, so the callers must select the unit first.
void SetEnv(GLenum name, GLint value) { glTexEnvi(GL_TEXTURE_ENV, name, value); }

void SetConstant(uint32_t argb) {
  const Channels c = ChannelsOf(argb);
  const GLfloat color[] = {static_cast<float>(c[0]), static_cast<float>(c[1]), static_cast<float>(c[2]),
                           static_cast<float>(c[3])};
  glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, color);
}

class TextureStageTest : public ChipTest {
 protected:
  // The window needs alpha because ReadPixel compares it too. The primary colour holds until a
  // test sets another.
  void SetUp() override {
    OpenCleared({.format = {.alpha = true}});
    glColor4dv(ChannelsOf(kPrimary).data());
  }

  // Draws a pixel, and returns whether the chip did.
  bool DrawAndExpect(const Channels& expected) {
    // The colour is checked here, while the answer goes to the caller, who knows whether the chip
    // or software should have drawn.
    const bool onChip = UsesChip([] { DrawQuad({0, 0, 1, 1}); });
    const Channels drawn = ReadPixel();
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(drawn[c], expected[c], 1.5 / 255) << "channel " << c;
    return onChip;
  }

  static Channels ReadPixel() {
    // Blue comes first in memory, so on a little-endian machine the word reads as ARGB, which
    // ChannelsOf expects.
    uint32_t pixel = 0;
    glReadPixels(0, 0, 1, 1, GL_BGRA_EXT, GL_UNSIGNED_BYTE, &pixel);
    return ChannelsOf(pixel);
  }

  // Leaves the unit active, so later environment calls go to it.
  static void DisableUnit(unsigned unit) {
    glActiveTextureARB(GL_TEXTURE0_ARB + unit);
    glDisable(GL_TEXTURE_2D);
  }
};

TEST_F(TextureStageTest, FixedModesOnEitherStage) {
  const Channels primary = ChannelsOf(kPrimary);
  for (GLenum mode : {GL_MODULATE, GL_REPLACE, GL_ADD, GL_BLEND, GL_DECAL}) {
    for (GLenum format : {GL_RGB8, GL_RGBA8, GL_ALPHA8, GL_LUMINANCE8, GL_LUMINANCE8_ALPHA8, GL_INTENSITY8}) {
      // GL defines decal only for RGB and RGBA textures.
      if (mode == GL_DECAL && format != GL_RGB8 && format != GL_RGBA8) continue;
      SCOPED_TRACE(testing::Message() << std::hex << "mode " << mode << ", format " << format);
      // Blending colour takes up both stages, so a second texture sends the drawing to software;
      // alone it stays on the chip. With GL_ALPHA8 only alpha is multiplied, and one stage is
      // enough.
      const bool needsBothStages = mode == GL_BLEND && format != GL_ALPHA8;

      UseSolidTexture(0, GL_RGBA8, kOtherTexel);
      UseSolidTexture(1, format, kTexel, mode);
      // The unit under test is set up last in both arrangements, so that it is active and receives
      // the constant.
      SetConstant(kConstant);
      EXPECT_EQ(
          DrawAndExpect(Environment(mode, format, Environment(GL_MODULATE, GL_RGBA8, primary, kOtherTexel), kTexel)),
          !needsBothStages);

      DisableUnit(0);
      EXPECT_TRUE(DrawAndExpect(Environment(mode, format, primary, kTexel)));

      // Now the mode under test is on the first unit and its result is modulated by the second,
      // hence the reversed nesting of the expected value.
      UseSolidTexture(1, GL_RGBA8, kOtherTexel);
      UseSolidTexture(0, format, kTexel, mode);
      SetConstant(kConstant);
      EXPECT_EQ(
          DrawAndExpect(Environment(GL_MODULATE, GL_RGBA8, Environment(mode, format, primary, kTexel), kOtherTexel)),
          !needsBothStages);
    }
  }
  DisableUnit(0);
  DisableUnit(1);
  EXPECT_TRUE(DrawAndExpect(primary));
}

// No constant is set, so GL's initial 0 applies: white blended by 51 / 255 leaves 1 - 0.2 = 0.8.
// The alpha of 0.8 is that of the primary colour, since neither format has any.
TEST_F(TextureStageTest, ALuminanceBlendTowardBlackFitsTheSecondStage) {
  UseSolidTexture(0, GL_RGB8, kWhite, GL_REPLACE);
  UseSolidTexture(1, GL_LUMINANCE8, Rgb(51, 0, 0), GL_BLEND);
  EXPECT_TRUE(DrawAndExpect({0.8, 0.8, 0.8, 0.8}));
}

TEST_F(TextureStageTest, CombinersAgreeWithSoftware) {
  const GLenum functions[] = {GL_REPLACE, GL_MODULATE, GL_ADD, GL_INTERPOLATE_ARB, GL_ADD_SIGNED_ARB};
  const GLenum sources[] = {GL_TEXTURE, GL_PRIMARY_COLOR_ARB, GL_CONSTANT_ARB, GL_PREVIOUS_ARB};
  const GLenum operands[] = {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR};
  uint32_t seed = 1;
  // A fixed seed makes a failing round repeatable. The choice uses the upper bits, because the low
  // bits of such a generator repeat after short periods.
  const auto pick = [&seed](const GLenum* choices, unsigned count) {
    seed = seed * 1664525 + 1013904223;
    return static_cast<GLint>(choices[(seed >> 16) % count]);
  };
  UseSolidTexture(0, GL_RGBA8, kOtherTexel);
  UseSolidTexture(1, GL_RGBA8, kTexel, GL_COMBINE_ARB);
  SetConstant(kConstant);
  for (int round = 0; round < 120; ++round) {
    SCOPED_TRACE(round);
    glActiveTextureARB(GL_TEXTURE0_ARB);
    (round % 2 ? glEnable : glDisable)(GL_TEXTURE_2D);
    glActiveTextureARB(GL_TEXTURE1_ARB);
    SetEnv(GL_COMBINE_RGB_ARB, pick(functions, 5));
    // The tables are ordered so that a count can cut them: here the signed addition is left out,
    // and for alpha below only the two alpha operands remain.
    SetEnv(GL_COMBINE_ALPHA_ARB, pick(functions, 4));
    for (GLenum i = 0; i < 3; ++i) {
      SetEnv(GL_SOURCE0_RGB_ARB + i, pick(sources, 4));
      SetEnv(GL_SOURCE0_ALPHA_ARB + i, pick(sources, 4));
      // The third argument keeps its default operand; only its sources vary.
      if (i == 2) break;
      SetEnv(GL_OPERAND0_RGB_ARB + i, pick(operands, 4));
      SetEnv(GL_OPERAND0_ALPHA_ARB + i, pick(operands, 2));
    }
    // Software draws first with the very state the chip gets, and its pixel is read before the
    // chip draws over it.
    UsePath(Path::kSoftware);
    DrawQuad({0, 0, 1, 1});
    const Channels software = ReadPixel();
    UsePath(Path::kChip);
    ASSERT_TRUE(DrawAndExpect(software));
  }

  // No operand bit may outlive the combine.
  SetEnv(GL_TEXTURE_ENV_MODE, GL_REPLACE);
  EXPECT_TRUE(DrawAndExpect(ChannelsOf(kTexel)));
}

TEST_F(TextureStageTest, ScalesStayOnTheChipOnlyWhereItCanApplyThem) {
  const double one = 8 / 255.0;
  glColor4f(1, 1, 1, 1);
  UseSolidTexture(0, GL_RGBA8, 0x08080808, GL_COMBINE_ARB);
  SetEnv(GL_RGB_SCALE_ARB, 2);
  // Colour is doubled and alpha is not, which with one texture goes to software.
  EXPECT_FALSE(DrawAndExpect({2 * one, 2 * one, 2 * one, one}));

  UseSolidTexture(1, GL_RGBA8, ~0u);
  SetEnv(GL_RGB_SCALE_ARB, 4);
  SetEnv(GL_ALPHA_SCALE, 4);
  // The same scale now runs on the chip. The second unit modulates by white, and its own scales
  // have no effect because they belong to the combine mode, which is not set.
  EXPECT_TRUE(DrawAndExpect({2 * one, 2 * one, 2 * one, one}));

  SetEnv(GL_TEXTURE_ENV_MODE, GL_COMBINE_ARB);
  // With the combine mode on, the scales multiply: colour by 2 * 4 and alpha by 1 * 4, giving 64 /
  // 255 and 32 / 255.
  EXPECT_FALSE(DrawAndExpect({8 * one, 8 * one, 8 * one, 4 * one}));
  SetEnv(GL_RGB_SCALE_ARB, 2);
  EXPECT_TRUE(DrawAndExpect({4 * one, 4 * one, 4 * one, 4 * one}));
}

TEST_F(TextureStageTest, TwoConstantsOrASignedAlphaGoToSoftware) {
  for (unsigned unit : {0, 1}) {
    UseSolidTexture(unit, GL_RGBA8, ~0u, GL_COMBINE_ARB);
    SetEnv(GL_SOURCE0_RGB_ARB, GL_CONSTANT_ARB);
    SetConstant(kCyan);
  }
  glColor4f(1, 1, 1, 0.2f);
  // The argument not set here is the previous colour by default, so cyan times cyan stays cyan and
  // both units share one constant.
  EXPECT_TRUE(DrawAndExpect({0, 1, 1, 0.2}));
  // Reaches only the second unit, which the loop left active. Cyan times yellow is green, now from
  // two constants.
  SetConstant(kYellow);
  EXPECT_FALSE(DrawAndExpect({0, 1, 0, 0.2}));
  SetConstant(kCyan);
  SetEnv(GL_COMBINE_ALPHA_ARB, GL_ADD_SIGNED_ARB);
  // Signed addition gives 1 + 0.2 - 0.5 = 0.7 for alpha.
  EXPECT_FALSE(DrawAndExpect({0, 1, 1, 0.7}));
}

TEST_F(TextureStageTest, TwoPalettesGoToSoftwareButASharedOneDoesNot) {
  const auto loadPalette = [](GLenum target, uint32_t entry) {
    glColorTableEXT(target, GL_RGB8, 1, GL_BGRA_EXT, GL_UNSIGNED_BYTE, &entry);
  };
  const GLubyte index = 0;
  glColor4f(1, 1, 1, 1);
  for (unsigned unit : {0, 1}) {
    UseSolidTexture(unit, GL_RGB8, 0);
    // Replaces the solid level by one texel of index 0; the texture and environment of the unit
    // stay.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_COLOR_INDEX8_EXT, 1, 1, 0, GL_COLOR_INDEX, GL_UNSIGNED_BYTE, &index);
    loadPalette(GL_TEXTURE_2D, unit ? kCyan : kYellow);
  }
  // Yellow times cyan is green, so each unit must have used its own palette.
  EXPECT_FALSE(DrawAndExpect({0, 1, 0, 1}));

  loadPalette(GL_SHARED_TEXTURE_PALETTE_EXT, kMagenta);
  for (GLenum unit : {GL_TEXTURE0_ARB, GL_TEXTURE1_ARB})
    glActiveTextureARB(unit), glEnable(GL_SHARED_TEXTURE_PALETTE_EXT);
  EXPECT_TRUE(DrawAndExpect({1, 0, 1, 1}));
}

TEST_F(TextureStageTest, TexturesInDifferentHeapsAreNotLoadedAgainForEveryDrawing) {
  UseSolidTexture(0, GL_RGBA8, 0xFF000000 | kYellow, GL_REPLACE);
  // The first texture is already loaded. The next finds no room in the first heap and must go to
  // the second.
  machine().LeaveVideoMemory(0, sim::kMegabyte);
  UseSolidTexture(1, GL_RGBA8, 0xFF000000 | kCyan);
  EXPECT_TRUE(DrawAndExpect({0, 1, 0, 1}));

  // Counted after a first drawing, which may still load something. The second drawing changes the
  // mode, yet must not ask for video memory.
  const int requests = machine().Escapes(qm::EscapeCode::kVideoMemory);
  SetEnv(GL_TEXTURE_ENV_MODE, GL_ADD);
  EXPECT_TRUE(DrawAndExpect({1, 1, 1, 1}));
  EXPECT_EQ(machine().Escapes(qm::EscapeCode::kVideoMemory), requests);
}

TEST_F(TextureStageTest, FiltersBiasAndWrapping) {
  // Level n is solid 40 n, but for the first, whose left half is black and right half 200.
  for (int level = 0; level < 6; ++level) {
    const int side = 32 >> level;
    std::vector<GLubyte> texels(side * side + 4, static_cast<GLubyte>(40 * level));
    for (int i = 0; level == 0 && i < side * side; ++i) texels[i] = i % side < 16 ? 0 : 200;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, level, GL_LUMINANCE8, side, side, 0, GL_LUMINANCE, GL_UNSIGNED_BYTE, texels.data());
  }
  glEnable(GL_TEXTURE_2D);
  SetEnv(GL_TEXTURE_ENV_MODE, GL_REPLACE);

  // Without bias the level is log2(32 / side): side 8 gives 2, thus 80, and side 3 gives 3.415,
  // thus 137 when levels are mixed. Bias is added before choosing; 2 + 15 stops at the last level,
  // 5. At side 64 the first pixel lies at texel 0.25, so repeating mixes in a quarter of the right
  // edge, 50.
  const struct {
    GLenum filter, wrap;
    float bias;
    int side;  // of the square drawn; the pixel read is in its first column
    int expected;
  } cases[] = {
      {GL_NEAREST, GL_REPEAT, 0, 64, 0},
      {GL_LINEAR, GL_REPEAT, 0, 64, 50},
      {GL_LINEAR, GL_CLAMP, 0, 64, 0},
      {GL_NEAREST, GL_REPEAT, 0, 4, 0},
      {GL_NEAREST_MIPMAP_NEAREST, GL_REPEAT, 0, 8, 80},
      {GL_NEAREST_MIPMAP_NEAREST, GL_REPEAT, 0, 1, 200},
      {GL_NEAREST_MIPMAP_NEAREST, GL_REPEAT, 0.75f, 8, 120},
      {GL_LINEAR_MIPMAP_NEAREST, GL_REPEAT, -1, 8, 40},
      {GL_LINEAR_MIPMAP_LINEAR, GL_REPEAT, 0.25f, 8, 90},
      {GL_NEAREST_MIPMAP_LINEAR, GL_REPEAT, 0, 3, 137},
      {GL_LINEAR_MIPMAP_LINEAR, GL_REPEAT, 15, 8, 200},
  };
  for (const auto& [filter, wrap, bias, side, expected] : cases) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexEnvf(GL_TEXTURE_FILTER_CONTROL_EXT, GL_TEXTURE_LOD_BIAS_EXT, bias);
    DrawQuad({0, 0, side, side});
    EXPECT_NEAR(ReadPixel()[0] * 255, expected, 0.01)
        << std::hex << filter << ' ' << wrap << ' ' << bias << ' ' << side;
  }
}

TEST_F(TextureStageTest, PerspectiveAgreesWithSoftware) {
  std::vector<uint32_t> texels(16 * 16);
  // Red grows across and green down, in steps of 17 up to 255, while blue forms a checkerboard, so
  // a small shift of coordinates changes the colour.
  for (uint32_t i = 0; i < texels.size(); ++i) texels[i] = Rgb(i % 16 * 17, i / 16 * 17, (i + i / 16) % 2 * 60);
  UseSolidTexture(0, GL_RGB8, 0, GL_REPLACE);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, 16, 16, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE, texels.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glFrustum(-1, 1, -1, 1, 1, 20);
  glMatrixMode(GL_MODELVIEW);
  glTranslatef(0, -0.3f, -3);
  // Turns the tip of the triangle, at y = 6, away from the eye. Depth then varies across it, and
  // coordinates interpolated without perspective would differ.
  glRotatef(-55, 1, 0.2f, 0);

  std::vector<sim::Image> images;
  for (Path path : kPaths) {
    UsePath(path);
    ClearTo(kBlack);
    glBegin(GL_TRIANGLES);
    glTexCoord2f(0.1f, 0.1f), glVertex2f(-1.5f, -1.5f);
    glTexCoord2f(0.9f, 0.1f), glVertex2f(1.5f, -1.5f);
    glTexCoord2f(0.5f, 0.9f), glVertex2f(0, 6);
    glEnd();
    images.push_back(Present());
  }
  // Guards against two empty pictures, which would agree as well.
  EXPECT_NE(images[0].At(32, 32), kBlack);
  EXPECT_TRUE(SameImage(images[0], images[1], 2));
}

TEST_F(TextureStageTest, ProjectiveCoordinatesAreDividedAtEveryPixel) {
  std::vector<GLubyte> ramp(256);
  std::iota(ramp.begin(), ramp.end(), 0);
  UseSolidTexture(0, GL_RGB8, 0, GL_REPLACE);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE8, 256, 1, 0, GL_LUMINANCE, GL_UNSIGNED_BYTE, ramp.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);

  // A q of 0 counts as 1.
  glBegin(GL_QUADS);
  glTexCoord4f(0, 0, 0, 0), glVertex2i(0, kSide), glVertex2i(0, 0);
  glTexCoord4f(3, 0, 0, 3), glVertex2i(kSide, 0), glVertex2i(kSide, kSide);
  glEnd();
  const auto expected = [](int x, int) {
    const double across = (x + 0.5) / kSide;
    // Across the square s runs from 0 to 3 and q from 1 to 3. In the middle this gives texel 256 *
    // 1.5 / 2 = 192; dividing at the corners alone would give 128.
    return static_cast<uint32_t>(256 * 3 * across / (1 + 2 * across)) * 0x010101;
  };
  EXPECT_TRUE(ImageIs(Present(), expected, 1));
}

}  // namespace
