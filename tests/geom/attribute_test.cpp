// The current attributes, in every type and form that sets them.
#include <cfenv>
#include <climits>

#include "tests/geom/feedback_capture.h"
#include "tests/support/packet_log.h"

namespace {

class AttributeTest : public GlTest {
 protected:
  // The size of expected also sizes the buffer that glGetFloatv fills, so it must be the full
  // count for the name, such as 4 for the texture coordinates.
  static void ExpectCurrent(GLenum name, const Floats& expected) {
    EXPECT_TRUE(FloatsNear(GetFloats(name, expected.size()), expected, 1e-6f));
  }

  // Colour material is the one reader of the float colour.
  static Floats Diffuse() {
    Floats color(4);
    glGetMaterialfv(GL_FRONT, GL_DIFFUSE, color.data());
    return color;
  }

  uint32_t SentColor() {
    PacketLog log(machine());
    glRecti(0, 0, 8, 8);
    return log.All<sim::DrawPacket>().at(0).Vertex(0).color;
  }
};

// packed holds alpha, red, green and blue from the top byte down, each clamped to [0, 1], while
// the floats keep their range: -0.5, 2, 0.5 is sent as 00, FF, 80 but read back as given. Signed
// types divide by their largest value, so the byte -1 becomes -1/127.
TEST_F(AttributeTest, BothFormsOfTheColorFollowEveryType) {
  static constexpr GLubyte kThreeBytes[] = {10, 20, 30};
  static constexpr GLdouble kDoubles[] = {0, 1, 0.25, 0.75};
  const struct {
    void (*set)();
    Floats color;
    uint32_t packed;
  } kCases[] = {
      {[] { glColor3f(-0.5f, 2, 0.5f); }, {-0.5f, 2, 0.5f, 1}, 0xFF00FF80},
      {[] { glColor4ub(1, 2, 3, 4); }, {1 / 255.f, 2 / 255.f, 3 / 255.f, 4 / 255.f}, 0x04010203},
      {[] { glColor3b(-1, 127, 0); }, {-1 / 127.f, 1, 0, 1}, 0xFF00FF00},
      {[] { glColor3ubv(kThreeBytes); }, {10 / 255.f, 20 / 255.f, 30 / 255.f, 1}, 0xFF0A141E},
      {[] { glColor4s(32767, -32767, 0, 32767); }, {1, -1, 0, 1}, 0xFFFF0000},
      {[] { glColor3us(0, 65535, 13107); }, {0, 1, 0.2f, 1}, 0xFF00FF33},
      {[] { glColor4i(INT_MIN, 1 << 29, INT_MAX, 0); }, {-1, 0.25f, 1, 0}, 0x000040FF},
      {[] { glColor3ui(1u << 30, 0, UINT_MAX); }, {0.25f, 0, 1, 1}, 0xFF4000FF},
      {[] { glColor4dv(kDoubles); }, {0, 1, 0.25f, 0.75f}, 0xBF00FF40},
  };
  Open();
  for (const bool colorMaterial : {false, true}) {
    for (const auto& [set, color, packed] : kCases) {
      SCOPED_TRACE(testing::Message() << std::hex << packed << " colour material " << colorMaterial);
      // A colour given under lighting must still be there when lighting goes off.
      (colorMaterial ? glEnable : glDisable)(GL_COLOR_MATERIAL);
      glEnable(GL_LIGHTING);
      glRecti(0, 0, 1, 1);
      set();
      glDisable(GL_LIGHTING);
      EXPECT_EQ(SentColor(), packed);
      // Enabling colour material copies the current colour into the diffuse entry, so Diffuse()
      // also works in the pass that set the colour with it off.
      glEnable(GL_COLOR_MATERIAL);
      EXPECT_TRUE(FloatsNear(Diffuse(), color, 1e-6f));
    }
  }
}

// Half of 255 is 127.5, which the Athlon packs as 7F and the others as 80. -3 and 1e30 must clamp
// to 00 and FF. The second round repeats this after colour material went on and off.
TEST_F(AttributeTest, EachProcessorPacksFloatColorsItsOwnWay) {
  for (const sim::Cpu cpu : sim::RunnableCpus()) {
    SCOPED_TRACE(static_cast<int>(cpu));
    Open({.machine = {.cpu = cpu}});
    for (int round = 0; round < 2; ++round) {
      glColor4f(0.5f, -3, 1e30f, 0.2f);
      EXPECT_EQ(SentColor(), cpu == sim::Cpu::kAthlon ? 0x337F00FFu : 0x338000FFu);
      glEnable(GL_COLOR_MATERIAL);
      glDisable(GL_COLOR_MATERIAL);
    }
    // volatile keeps the division at run time. A third rounded to nearest is 0x1.555556p-2, and
    // rounded towards zero 0x1.555554p-2, so a rounding mode left changed by the drawing shows
    // here.
    volatile float third = 1;
    third = third / 3;
    EXPECT_EQ(third, 0x1.555556p-2f) << "the application's arithmetic no longer rounds to nearest";
    EXPECT_EQ(std::fegetround(), FE_TONEAREST);
  }
}

TEST_F(AttributeTest, ColorMaterialSwitchesTheEntries) {
  Open();
  glColor3ub(255, 0, 0);
  glEnable(GL_COLOR_MATERIAL);
  EXPECT_EQ(Diffuse(), (Floats{1, 0, 0, 1}));
  glColor4f(0, 1, 0, 0.5f);
  EXPECT_EQ(Diffuse(), (Floats{0, 1, 0, 0.5f}));
  glDisable(GL_COLOR_MATERIAL);
  glColor3f(0, 0, 1);
  glColor3d(0, 0, 1);
  EXPECT_EQ(Diffuse(), (Floats{0, 1, 0, 0.5f}));
}

TEST_F(AttributeTest, NormalsAreScaledAndCoordinatesAreNot) {
  Open();
  ExpectCurrent(GL_CURRENT_NORMAL, {0, 0, 1});
  glNormal3b(0, 127, -127);
  ExpectCurrent(GL_CURRENT_NORMAL, {0, 1, -1});
  glNormal3i(1 << 30, INT_MIN, 0);
  ExpectCurrent(GL_CURRENT_NORMAL, {0.5f, -1, 0});
  glIndexub(200);
  ExpectCurrent(GL_CURRENT_INDEX, {200});

  glTexCoord4i(1, 2, 3, 4);
  ExpectCurrent(GL_CURRENT_TEXTURE_COORDS, {1, 2, 3, 4});
  glTexCoord1s(-7);
  ExpectCurrent(GL_CURRENT_TEXTURE_COORDS, {-7, 0, 0, 1});
}

TEST_F(AttributeTest, TextureUnitsGoByBothSetsOfNames) {
  Open();
  glMultiTexCoord2fARB(GL_TEXTURE1_SGIS, 5, 6);
  // Unit 1 becomes active, but glTexCoord still sets unit 0, so the query below finds the 5, 6
  // given to unit 1.
  glSelectTextureSGIS(GL_TEXTURE1_SGIS);
  glTexCoord3d(1, 2, 3);
  ExpectCurrent(GL_CURRENT_TEXTURE_COORDS, {5, 6, 0, 1});
  glActiveTextureARB(GL_TEXTURE0_ARB);
  EXPECT_GL_ERROR(GL_NO_ERROR);

  // The selecting calls refuse each other's names, unlike glMultiTexCoord2fARB above. The unary
  // plus turns each lambda into a function pointer, which gives the list one element type.
  for (void (*refused)() :
       {+[] { glMultiTexCoord2fARB(GL_TEXTURE0_ARB + 2, 9, 9); }, +[] { glActiveTextureARB(GL_TEXTURE1_SGIS); },
        +[] { glSelectTextureSGIS(GL_TEXTURE1_ARB); }, +[] { glClientActiveTextureARB(GL_TEXTURE0_ARB - 1); }}) {
    refused();
    EXPECT_GL_ERROR(GL_INVALID_ENUM);
  }
  ExpectCurrent(GL_CURRENT_TEXTURE_COORDS, {1, 2, 3, 1});
}

}  // namespace
