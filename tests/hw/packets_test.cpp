// Whole command streams as literal words. Driver and chip share the descriptions of the bits, so only these tests would
// notice a wrong one.
#include <algorithm>
#include <bit>
#include <cmath>
#include <variant>

#include "tests/hw/chip_test.h"

namespace {

using Words = std::vector<uint32_t>;

// Gives a float as a plain word, which PacketIs then compares bit for bit.
uint32_t Bits(float value) { return std::bit_cast<uint32_t>(value); }

// A word of a draw packet. A float has been through the transform, whose last bits depend on the processor.
using VertexWord = std::variant<uint32_t, float>;

testing::AssertionResult PacketIs(const Words& actual, const std::vector<VertexWord>& expected) {
  const auto matches = [](uint32_t word, const VertexWord& wanted) {
    // The tolerance is smaller than the 2^-11 in Y(), so a missing offset would still be noticed.
    if (const float* value = std::get_if<float>(&wanted)) return std::abs(std::bit_cast<float>(word) - *value) < 1e-4f;
    return word == std::get<uint32_t>(wanted);
  };
  // Packets of different lengths are never equal, so a field too many or too few fails as well.
  if (std::ranges::equal(actual, expected, matches)) return testing::AssertionSuccess();
  return testing::AssertionFailure() << sim::DumpStream(actual);
}

class PacketsTest : public ChipTest {
 protected:
  static void DrawTriangle() {
    glBegin(GL_TRIANGLES);
    glVertex2i(0, 0);
    glVertex2i(8, 0);
    glVertex2i(0, 8);
    glEnd();
  }

  // What is sent ahead of a triangle after `change`.
  Words StateWordsAfter(const std::function<void()>& change) {
    // The first triangle gets pending state out of the way, so the log holds just what the change
    // causes.
    DrawTriangle();
    PacketLog log(machine());
    change();
    DrawTriangle();
    const Words& words = log.Words();
    // The last packet is the triangle itself and is cut off. The words are copied because the log
    // ends with this function.
    return {words.begin(), words.end() - static_cast<int>(sim::DecodeStream(words).back().words.size())};
  }

  Words LastPacket(const std::function<void()>& draw) {
    PacketLog log(machine());
    draw();
    // A span owns nothing, so the words are copied into the result while the log still exists.
    const std::span<const uint32_t> words = sim::DecodeStream(log.Words()).back().words;
    return {words.begin(), words.end()};
  }

  // The chip's x and y of a GL window position: rows run downward, and pixel centres lie at whole numbers.
  static float X(float x) { return x - 0.5f; }
  static float Y(float y) { return kSide - y - 0.5f - 0x1p-11f; }
};

TEST_F(PacketsTest, FirstDrawingSendsEveryRegister) {
  Open();
  PacketLog log(machine());
  // Fog is exponential by default, and a density of 0 makes its factor 1 at any depth. That fills
  // the table with 255, the eight words of ~0u below.
  glFogf(GL_FOG_DENSITY, 0);
  DrawTriangle();
  log.Clear();
  // Losing the surfaces makes the driver send its registers again, this time with the words of the
  // first drawing already cleared from the log.
  machine().LoseSurfaces();
  DrawTriangle();

  // A header such as 0x9609001F is followed by nine values for the registers from 0x1F on: the
  // count is in bits 16 to 23 and the first register in the low bits.
  const Words expected = {0xC0010000, 0x9609001F, 0,          0x0020F040, 0x0020F040, 2,          2,
                          0x00850405, 0x00870407, 0,          0x60000000, 0x96080028, ~0u,        ~0u,
                          ~0u,        ~0u,        ~0u,        ~0u,        ~0u,        ~0u,        0x96030030,
                          0x07000000, 0,          0x80000027, 0x96020035, 0x00000800, 0x0403F03F, 0x9601001E,
                          0x04000010, 0x96020037, 0x16001808, 0x4F000000, 0x96010039, 0};
  const std::vector<uint32_t>& words = log.Words();
  // Other words may come before and after, but these have to be in one piece and in this order.
  EXPECT_NE(std::search(words.begin(), words.end(), expected.begin(), expected.end()), words.end()) << log.Dump();
}

TEST_F(PacketsTest, AChangeSendsOnlyItsRegisters) {
  const struct {
    const char* name;
    void (*change)();
    // Unchanged registers must not appear. Scissor bounds are inclusive and count rows from the
    // top: x from 10 to 14 gives the 0x00A and 0x00E, y from 20 to 23 becomes rows 40 to 43, the
    // 0x28 and 0x2B. Without destination alpha, its complement is the factor zero, so the blend
    // word ends in 0x40.
    Words words;
  } cases[] = {
      {"nothing", [] {}, {}},
      {"blending",
       [] { glEnable(GL_BLEND), glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA); },
       {0xC0010000, 0x9601001E, 0x44000045}},
      {"blending without destination alpha",
       [] { glEnable(GL_BLEND), glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_DST_ALPHA); },
       {0xC0010000, 0x9601001E, 0x04000040}},
      {"flat shading", [] { glShadeModel(GL_FLAT); }, {0xC0010000, 0x9601001E, 0x14000010}},
      {"no colour writes", [] { glColorMask(0, 0, 0, 0); }, {0xC0010000, 0x9601001E, 0x00000010}},
      {"separate specular colour",
       [] { glEnable(GL_LIGHTING), glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL_EXT, GL_SEPARATE_SPECULAR_COLOR_EXT); },
       {0xC0010000, 0x9601001E, 0x24000010}},
      {"depth test",
       [] { glEnable(GL_DEPTH_TEST), glDepthFunc(GL_LEQUAL); },
       {0xC0010000, 0x9601001E, 0x8C000010, 0x96010032, 0x80000023}},
      {"alpha test",
       [] { glEnable(GL_ALPHA_TEST), glAlphaFunc(GL_GREATER, 0.5f); },
       {0xC0010000, 0x9601001E, 0x06000010, 0x96020035, 0x7F000800, 0xC403F03F}},
      {"culling", [] { glEnable(GL_CULL_FACE); }, {0xC0010000, 0x96020035, 0x00000800, 0x0803F03F}},
      {"scissor",
       [] { glEnable(GL_SCISSOR_TEST), glScissor(10, 20, 5, 4); },
       {0xC0010000, 0x96020035, 0x0002880A, 0x0402B00E}},
      {"stencil",
       [] {
         glEnable(GL_STENCIL_TEST);
         // The reference 0x5A is seen in 0x805A0027, the comparison mask 0x3C and the write mask
         // 0x7E in 0x17A7E3CD.
         glStencilFunc(GL_NOTEQUAL, 0x5A, 0x3C);
         glStencilMask(0x7E);
         glStencilOp(GL_REPLACE, GL_DECR_WRAP_EXT, GL_INVERT);
       },
       {0xC0010000, 0x96010032, 0x805A0027, 0x96010031, 0x17A7E3CD}},
      {"vertex fog",
       [] {
         // The colour makes up the low 24 bits of the fog word: 0.2 * 255 = 51, or 0x33.
         const GLfloat color[] = {1, 0, 0.2f, 1};
         glFogfv(GL_FOG_COLOR, color);
         glEnable(GL_FOG);
       },
       {0xC0010000, 0x96010030, 0x31FF0033}},
  };
  for (const auto& [name, change, words] : cases) {
    // A new context for each case keeps one change from showing in the words of the next.
    Open();
    const Words sent = StateWordsAfter(change);
    EXPECT_EQ(sent, words) << name << '\n' << sim::DumpStream(sent);
  }
}

TEST_F(PacketsTest, TextureRegistersTravelWithoutAWait) {
  Open();
  const std::vector<uint32_t> texels(8 * 2);
  // The levels are 8x2, 4x1, 2x1 and 1x1, a complete set, without which GL would treat the texture
  // as off when a filter uses mipmaps.
  for (int level = 0; level < 4; ++level) {
    glTexImage2D(GL_TEXTURE_2D, level, GL_RGB5, 8 >> level, level ? 1 : 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
  }
  glEnable(GL_TEXTURE_2D);
  DrawTriangle();
  // The registers are read from the chip, so the drawing has to get there first.
  glFlush();
  const uint32_t address = machine().ChipRegister(0x22);
  EXPECT_EQ(address & 3, 2u);
  EXPECT_EQ(machine().ChipRegister(0x27), 0x62000413u);

  // The words start directly with the write, without the 0xC0010000 that leads the changes of
  // other state. Registers 0x20 to 0x25 go as one group, the texture's unchanged address among
  // them.
  EXPECT_EQ(StateWordsAfter([] {
              glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
              glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
              glTexEnvf(GL_TEXTURE_FILTER_CONTROL_EXT, GL_TEXTURE_LOD_BIAS_EXT, 1);
            }),
            (Words{0x96060020, 0x0021F005 | 24 << 3, 0x0020F040, address, 2, 0x00110011, 0x00870407}));
  // The settings above still hold, so only the bias differs. It has bits 3 to 11, where 257 is
  // -255 in two's complement, next to the lowest value that nine bits can hold.
  EXPECT_EQ(StateWordsAfter([] { glTexEnvf(GL_TEXTURE_FILTER_CONTROL_EXT, GL_TEXTURE_LOD_BIAS_EXT, -20); }).at(1),
            0x0021F005u | 257 << 3);
}

TEST_F(PacketsTest, ABlendSendsItsColourUnlessTheOtherStageNeedsTheRegister) {
  const GLfloat first[] = {1, 0, 0.5f, 0}, second[] = {0, 1, 0, 1};
  Open();
  UseSolidTexture(0, GL_ALPHA8, kWhite, GL_BLEND);
  glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, first);
  ASSERT_TRUE(UsesChip());
  // Alpha is the top byte, then red, green and blue; 0.5 becomes 0x7F.
  EXPECT_EQ(machine().ChipRegister(0x39), 0x00FF007Fu);

  UseSolidTexture(1, GL_RGB8, kWhite, GL_COMBINE_ARB);
  glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB_ARB, GL_CONSTANT_ARB);
  glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, second);
  ASSERT_TRUE(UsesChip());
  // Both units now want a constant colour, but there is one register. The combiner's colour gets
  // it, and the drawing still stays on the chip.
  EXPECT_EQ(machine().ChipRegister(0x39), 0xFF00FF00u);
}

TEST_F(PacketsTest, CombinerWordsOfTwoUnits) {
  Open();
  // Acts on the active unit, so the calls have to follow the UseSolidTexture of the unit they are
  // meant for.
  const auto set = [](GLenum name, GLint value) { glTexEnvi(GL_TEXTURE_ENV, name, value); };
  UseSolidTexture(0, GL_RGBA8, 0, GL_COMBINE_ARB);
  set(GL_COMBINE_RGB_ARB, GL_ADD_SIGNED_ARB);
  set(GL_OPERAND1_RGB_ARB, GL_ONE_MINUS_SRC_ALPHA);
  set(GL_COMBINE_ALPHA_ARB, GL_ADD);
  set(GL_RGB_SCALE_ARB, 2);
  UseSolidTexture(1, GL_ALPHA8, 0, GL_COMBINE_ARB);
  set(GL_COMBINE_RGB_ARB, GL_INTERPOLATE_ARB);
  set(GL_COMBINE_ALPHA_ARB, GL_INTERPOLATE_ARB);
  set(GL_SOURCE2_ALPHA_ARB, GL_PREVIOUS_ARB);
  set(GL_OPERAND0_ALPHA_ARB, GL_ONE_MINUS_SRC_ALPHA);
  set(GL_ALPHA_SCALE, 4);
  DrawTriangle();
  // Both units' settings have to reach the chip before its registers are read.
  glFlush();

  EXPECT_EQ(machine().ChipRegister(0x20), 0x0A20F047u);
  EXPECT_EQ(machine().ChipRegister(0x21), 0x70A0F047u);
  EXPECT_EQ(machine().ChipRegister(0x24), 0x41848C04u);
  EXPECT_EQ(machine().ChipRegister(0x25), 0x83402A00u);
  EXPECT_EQ(machine().ChipRegister(0x27), 0x67F00300u);
}

TEST_F(PacketsTest, TrianglesCarryTheFieldsInUse) {
  Open({.format = {.depthBits = 0}});
  const auto draw = [] {
    glBegin(GL_TRIANGLE_FAN);
    for (int i = 0; i < 3; ++i) {
      // The alpha numbers the vertices, so a colour that lands on the wrong vertex is noticed.
      glColor4ub(1, 2, 3, static_cast<GLubyte>(i));
      glMultiTexCoord2fARB(GL_TEXTURE0_ARB, 1, 2);
      glMultiTexCoord2fARB(GL_TEXTURE1_ARB, 3, 4);
      glVertex2i(8 * (i == 1), 8 * (i == 2));
    }
    glEnd();
  };
  const auto expected = [](uint32_t header, const Words& tail) {
    std::vector<VertexWord> words{header};
    for (uint32_t i = 0; i < 3; ++i) {
      // Five words are in every vertex of this test: x, y, z, w and the colour with alpha on top.
      // A z of 0 lies at depth 0.5.
      words.insert(words.end(), {X(8 * (i == 1)), Y(8 * (i == 2)), 0.5f, 1.0f, i << 24 | 0x010203});
      words.insert(words.end(), tail.begin(), tail.end());
    }
    return words;
  };
  // The header has the vertex count in bits 16 to 23, and a set bit in its low byte stands for a
  // field left out: 0xF8 has no texture coordinates.
  EXPECT_TRUE(PacketIs(LastPacket(draw), expected(0x840300F8, {})));
  UseSolidTexture(1, GL_RGB8, 0);
  // Unit 1 is textured alone, and its coordinates take the place of the first set.
  EXPECT_TRUE(PacketIs(LastPacket(draw), expected(0x840300C8, {Bits(3), Bits(4)})));
  UseSolidTexture(0, GL_RGB8, 0);
  EXPECT_TRUE(PacketIs(LastPacket(draw), expected(0x84030008, {Bits(1), Bits(2), Bits(3), Bits(4)})));

  // A q of 2 from the texture matrix goes into w, and divides both sets.
  const GLfloat doubleQ[] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2};
  glMatrixMode(GL_TEXTURE);
  glLoadMatrixf(doubleQ);
  // The coordinates are halved by the q of 2: 1, 2, 3 and 4 become 0.5, 1, 1.5 and 2. The word
  // 0xFF000000 after the colour is there because bit 3 of the header is now clear too.
  auto projective = expected(0x84030000, {0xFF000000, Bits(0.5f), Bits(1), Bits(1.5f), Bits(2)});
  // Word 0 is the header and a vertex has ten words, so w is at 4, 14 and 24.
  for (int i = 0; i < 3; ++i) projective[4 + 10 * i] = 2.0f;
  EXPECT_TRUE(PacketIs(LastPacket(draw), projective));
}

TEST_F(PacketsTest, PointsAndLinesBecomeFansAndStrips) {
  Open({.format = {.depthBits = 0}});
  const float z = 0.5f, w = 1;
  const uint32_t white = ~0u, clear = 0x00FFFFFF;
  const auto point = [] { glBegin(GL_POINTS), glVertex2i(10, 20), glEnd(); };
  const auto line = [](int x, int y) {
    return [=] { glBegin(GL_LINES), glVertex2i(8, 8), glVertex2i(x, y), glEnd(); };
  };

  glPointSize(3);
  // Half the point size, 1.5, and 3 * 2^-11 more.
  const float h = 1.50146484375f;
  EXPECT_TRUE(PacketIs(LastPacket(point),
                       {0x840400F8, X(10 + h), Y(20 - h), z, w,     white,     X(10 + h), Y(20 + h), z, w,    white,
                        X(10 - h),  Y(20 + h), z,         w, white, X(10 - h), Y(20 - h), z,         w, white}));

  const GLfloat attenuation[] = {0, 1, 0};
  glPointParameterfvEXT(GL_DISTANCE_ATTENUATION_EXT, attenuation);
  glPointParameterfEXT(GL_POINT_SIZE_MIN_EXT, 8);
  const uint32_t one = Bits(1);
  // The corners lie 4 from the centre, so the minimum size of 8 has replaced the smaller
  // attenuated one. Such a point also carries coordinates that run from 0 to 1 across the square.
  EXPECT_TRUE(PacketIs(LastPacket(point),
                       {0x840400C8, X(14), Y(16), z, w,     white, one, one,  X(14), Y(24), z, w,     white, one, 0u,
                        X(6),       Y(24), z,     w, white, 0u,    0u,  X(6), Y(16), z,     w, white, 0u,    one}));

  // A new context drops the point settings.
  Open({.format = {.depthBits = 0}});
  glLineWidth(2);
  // The line runs 10 across and 5 up, so it is widened vertically, by 1 to each side at both ends.
  EXPECT_TRUE(PacketIs(LastPacket(line(18, 13)), {0x840400F8, X(8),  Y(7), z, w,     white, X(8),  Y(9), z, w,    white,
                                                  X(18),      Y(14), z,    w, white, X(18), Y(12), z,    w, white}));
  // At exactly 45 degrees the line counts as steep and is widened sideways.
  EXPECT_TRUE(PacketIs(LastPacket(line(18, 18)), {0x840400F8, X(9),  Y(8), z, w,     white, X(7),  Y(8), z, w,    white,
                                                  X(17),      Y(18), z,    w, white, X(19), Y(18), z,    w, white}));

  glEnable(GL_LINE_SMOOTH);
  // A smooth line is a strip of three rows, opaque in the middle and fading to alpha 0 at 2 to
  // each side. Nothing needs z or w here, so bits 0 and 1 of the header are set and both are left
  // out.
  EXPECT_TRUE(PacketIs(LastPacket(line(18, 13)), {0x820600FB, X(8), Y(10), clear, X(18), Y(15), clear, X(8), Y(8),
                                                  white, X(18), Y(13), white, X(8), Y(6), clear, X(18), Y(11), clear}));
  glEnable(GL_DEPTH_TEST);
  // The depth test needs z, so both bits are clear again.
  EXPECT_EQ(LastPacket(line(18, 13)).at(0), 0x820600F8u);
  UseSolidTexture(0, GL_RGB8, 0);
  EXPECT_EQ(LastPacket(line(18, 13)).at(0), 0x820600C8u);
}

}  // namespace
