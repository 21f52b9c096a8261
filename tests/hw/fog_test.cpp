// Vertex fog and table fog on the chip.
#include <algorithm>
#include <cmath>

#include "tests/hw/chip_test.h"

namespace {

// Draws red quads into blue fog, so that the share of red in a pixel is the fog factor. The chip's
// registers and packets tell whether the factor came from the table or from the vertices.
class ChipFogTest : public ChipTest {
 protected:
  // A depth range of exactly 1, which table fog asks for, exists only without a depth buffer.
  void OpenFogged(GLenum mode, int bits = 16, int depthBits = 0, const sim::MachineConfig& config = {}) {
    OpenCleared({.bits = bits, .format = {.depthBits = depthBits}, .machine = config});
    UseFrustum(1, 1000);
    const GLfloat blue[] = {0, 0, 1, 1};
    glFogfv(GL_FOG_COLOR, blue);
    glFogi(GL_FOG_MODE, mode);
    glFogf(GL_FOG_END, 1000);
    glEnable(GL_FOG);
    SetColor(kRed);
  }

  static void UseFrustum(double nearPlane, double farPlane) {
    // The projection stays the current matrix, and tests rely on that when they call
    // glLoadIdentity, glOrtho or glPushMatrix afterwards.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-1, 1, -1, 1, nearPlane, farPlane);
  }

  uint32_t ColorAt(float distance) {
    // At distance d the frustum from 1 reaches d to each side, so a quad reaching 2000 fills the
    // view even at the far plane.
    DrawQuad({-2000, -2000, 4000, 4000}, -distance);
    return Present().At(32, 32);
  }

  uint32_t FogControl() {
    // Registers follow the GL state only when something is drawn.
    ColorAt(5);
    return machine().ChipRegister(0x30);
  }

  bool UsesTable() { return (FogControl() & 0x30000000) == 0x10000000; }

  bool SendsTable() {
    PacketLog log(machine());
    ColorAt(5);
    // The header of a write of eight registers from 0x28, which hold the table.
    return std::ranges::count(log.Words(), 0x96080028u) != 0;
  }

  // Four entries share a register, lowest byte first: entry 5 is bits 8 to 15 of register 0x29.
  uint32_t Entry(unsigned index) {
    return machine().ChipRegister(static_cast<uint8_t>(0x28 + index / 4)) >> index % 4 * 8 & 0xFF;
  }

  // Of a window depth, under the frustum from 1 to 1000.
  static double Distance(double z) { return 1000 / (1000 - 999 * z); }

  static uint32_t Fogged(double factor) {
    return Rgb(static_cast<uint32_t>(std::lround(255 * factor)), 0,
               static_cast<uint32_t>(std::lround(255 * (1 - factor))));
  }
};

TEST_F(ChipFogTest, VertexFogBlendsTowardTheFogColour) {
  OpenFogged(GL_LINEAR, 32, 24);
  glFogf(GL_FOG_START, 10);
  glFogf(GL_FOG_END, 30);
  EXPECT_FALSE(UsesTable());
  EXPECT_EQ(ColorAt(5), kRed);
  // (30 - 15) / (30 - 10) = 0.75.
  EXPECT_TRUE(ColorNear(ColorAt(15), Fogged(0.75), 1));
  EXPECT_EQ(ColorAt(35), kBlue);
  glDisable(GL_FOG);
  EXPECT_EQ(ColorAt(35), kRed);
}

TEST_F(ChipFogTest, TheTableServesOnlyWhereItCan) {
  const struct {
    const char* name;
    GLenum mode;
    int bits;
    void (*set)();
    bool table;
  } cases[] = {
      {"linear", GL_LINEAR, 32, [] {}, true},
      {"exponential", GL_EXP, 16, [] {}, true},
      {"exponential at 32 bits", GL_EXP, 32, [] {}, false},
      {"squared at 32 bits", GL_EXP2, 32, [] {}, true},
      {"linear without perspective", GL_LINEAR, 16, [] { glLoadIdentity(), glOrtho(-1, 1, -1, 1, 1, 9); }, false},
      {"fog coordinates", GL_EXP, 16, [] { glFogi(GL_FOG_COORDINATE_SOURCE_EXT, GL_FOG_COORDINATE_EXT); }, false},
      {"half the depth range", GL_EXP, 16, [] { glDepthRange(0, 0.5); }, false},
      {"a reversed depth range", GL_EXP, 16, [] { glDepthRange(1, 0); }, false},
      {"a start beyond the end", GL_LINEAR, 16, [] { glFogf(GL_FOG_START, 2000); }, false},
  };
  for (const auto& [name, mode, bits, set, table] : cases) {
    OpenFogged(mode, bits);
    // Drawing once before the change makes sure that a table already in use is given up again.
    ColorAt(5);
    set();
    EXPECT_EQ(UsesTable(), table) << name;
  }
}

TEST_F(ChipFogTest, AnOptionOverridesTheChoice) {
  OpenFogged(GL_EXP, 32, 24, {.registry = {Option("TableFog", "On")}});
  EXPECT_TRUE(UsesTable());
  // Fog coordinates keep the table off even when the option asks for it.
  glFogi(GL_FOG_COORDINATE_SOURCE_EXT, GL_FOG_COORDINATE_EXT);
  EXPECT_FALSE(UsesTable());
  OpenFogged(GL_EXP2, 16, 0, {.registry = {Option("TableFog", "Off")}});
  EXPECT_FALSE(UsesTable());
}

TEST_F(ChipFogTest, ASingularProjectionHasNoFog) {
  OpenFogged(GL_EXP);
  ColorAt(5);
  glLoadIdentity();
  // Every z becomes 0, so the quad is not clipped, but depth no longer tells the distance.
  glScalef(1, 1, 0);
  EXPECT_EQ(ColorAt(5), kRed);
}

TEST_F(ChipFogTest, TheTableCoversTheDepthsOverWhichTheFogChanges) {
  const struct {
    GLenum mode;
    float density;
    // The table spans 2^-shift of the depth range. It ends at depth 1 when narrow is 0, and
    // halfway between its base and 1 when narrow is 1.
    unsigned shift, narrow;
    double (*factor)(double distance);
  } cases[] = {
      {GL_LINEAR, 0, 5, 0, [](double d) { return 1 - d / 1000; }},
      {GL_EXP, 0, 7, 0, [](double) { return 1.0; }},
      {GL_EXP, 0.004f, 2, 0, [](double d) { return std::exp(-0.004 * d); }},
      {GL_EXP, 4, 1, 1, [](double d) { return std::exp(-4 * d); }},
      {GL_EXP2, 0.01f, 3, 0, [](double d) { return std::exp(-0.0001 * d * d); }},
  };
  for (const auto& [mode, density, shift, narrow, factor] : cases) {
    SCOPED_TRACE(testing::Message() << mode << " with density " << density);
    OpenFogged(mode);
    glFogf(GL_FOG_DENSITY, density);
    EXPECT_EQ(FogControl(), narrow << 30 | 0x100000FF | shift << 24);
    // Linear fog has shift 5, so its base is 31/32, a distance of about 31. A density of 4 has
    // shift 1 and narrow 1: base 0 and span 1/2, which ends at a distance of about 2, where
    // exp(-8) is already below one step.
    const double span = std::ldexp(1, -static_cast<int>(shift)), base = 1 - std::ldexp(span, static_cast<int>(narrow));
    // Half a step is allowed for rounding to a byte.
    for (unsigned i = 0; i < 32; ++i) EXPECT_NEAR(Entry(i), 255 * factor(Distance(base + span * i / 32)), 0.51) << i;
  }
}

TEST_F(ChipFogTest, TableFogReachesThePixels) {
  OpenFogged(GL_LINEAR, 32);
  EXPECT_EQ(ColorAt(20), kRed);  // before the table's base
  for (float distance : {40.0f, 100.0f, 200.0f})
    EXPECT_TRUE(ColorNear(ColorAt(distance), Fogged(1 - distance / 1000), 2));
}

TEST_F(ChipFogTest, TheTableIsSentAgainOnlyWhenItChanges) {
  OpenFogged(GL_LINEAR);
  ColorAt(5);
  const GLfloat green[] = {0, 1, 0, 1};
  // The colour is not part of the table, and linear fog ignores the density.
  glFogfv(GL_FOG_COLOR, green);
  glFogf(GL_FOG_DENSITY, 3);
  EXPECT_FALSE(SendsTable());
  glFogf(GL_FOG_END, 500);
  EXPECT_TRUE(SendsTable());
  glPushMatrix();
  UseFrustum(2, 600);
  EXPECT_TRUE(SendsTable());
  // Going back to the first frustum is a change too, because the chip now holds the table of the
  // second.
  glPopMatrix();
  EXPECT_TRUE(SendsTable());
}

}  // namespace
