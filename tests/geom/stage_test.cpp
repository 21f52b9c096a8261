// The transform kernels of each processor, and the fog and texture stages.
#include <cmath>
#include <limits>

#include "tests/geom/shapes.h"
#include "tests/support/packet_log.h"

namespace {

using Four = std::array<float, 4>;

// Has no SetUp: each test calls Open itself, some of them repeatedly, to choose the processor or
// path it runs on.
class StageTest : public GlTest {
 protected:
  // What the chip is sent for a small triangle at this depth.
  sim::ChipVertex SentVertex(float z = 0) {
    PacketLog log(machine());
    glBegin(GL_TRIANGLES);
    glVertex3f(8, 4, z);
    glVertex3f(16, 4, z);
    glVertex3f(8, 16, z);
    glEnd();
    // Vertex 0 of the first packet is the corner at (8, 4). The call to at(0) throws if nothing
    // was sent.
    return log.All<sim::DrawPacket>().at(0).Vertex(0);
  }
};

// Draws one point in feedback mode, so the result is the coordinate after generation and the
// texture matrix.
Floats TexCoordAt(const Floats& position) {
  return FeedbackVertices([&] { DrawPrimitive(GL_POINTS, {position}); }).at(0).texCoord;
}

void Generate(GLenum coordinate, GLenum mode) {
  glTexGeni(coordinate, GL_TEXTURE_GEN_MODE, static_cast<GLint>(mode));
  // The enables for S, T, R and Q are numbered in the same order as the coordinates, so the offset
  // from GL_S selects the right one.
  glEnable(GL_TEXTURE_GEN_S + (coordinate - GL_S));
}

TEST_F(StageTest, EveryKernelProjectsAndClassifiesAlike) {
  constexpr float kNan = std::numeric_limits<float>::quiet_NaN(), kInfinity = std::numeric_limits<float>::infinity();
  for (const sim::Cpu cpu : sim::RunnableCpus()) {
    for (const bool userPlane : {false, true}) {
      SCOPED_TRACE(testing::Message() << "processor " << static_cast<int>(cpu) << ", user plane " << userPlane);
      Open({.untouched = true, .machine = {.cpu = cpu}});
      glMatrixMode(GL_PROJECTION);
      glFrustum(-1, 1, -1, 1, 1, 7);
      glMatrixMode(GL_MODELVIEW);
      const GLdouble leftOfThree[] = {-1, 0, 0, 3};
      // The plane is transformed by the modelview matrix in force at this call. That is still the
      // identity here, so the plane keeps eye x up to 3 whatever is set below.
      glClipPlane(GL_CLIP_PLANE5, leftOfThree);
      if (userPlane) glEnable(GL_CLIP_PLANE5);
      glTranslatef(1, 0, -4);
      glRotatef(90, 0, 0, 1);

      // The eye position of (x, y, z) is (1 - y, x, z - 4). The three batches have 2, 3 and 4 components.
      const Traced traced = FeedbackPrimitives([] {
        // At z = 0 the clip w is 4, so eye x and y must lie within -4 and 4. (2, 0) has eye
        // position (1, 2, -4) and lands on 32 + 32 * 1 / 4 = 40 and 32 + 32 * 2 / 4 = 48. The next
        // four each leave through a different side. The last has eye x 3.5, which is visible at 60
        // unless the user plane cuts it.
        DrawPoints(GL_POINTS, {{2, 0}, {5, 0}, {-5, 0}, {0, 6}, {0, -4}, {0, -2.5f}});
        glBegin(GL_POINTS);
        // w is 4 - z, and the near and far planes are at 1 and 7. Of these only z = 2 is inside:
        // 3.5 gives 0.5, -3.5 gives 7.5, 9 is behind the eye, and the last two are not finite.
        for (const float z : {2.0f, 3.5f, -3.5f, 9.0f, kNan, kInfinity}) glVertex3f(1, 1, z);
        glEnd();
        glBegin(GL_POINTS);
        glVertex4f(0, 0, 0, 0);
        // Divided by w this is (-2, 2, 0), with eye position (-1, -2, -4), and lands on (24, 16).
        glVertex4f(-4, 4, 0, 2);
        glVertex2f(0, 1);
        glEnd();
      });
      EXPECT_EQ(Outline(traced),
                userPlane ? "P(40,48) P(32,48) P(24,16) P(32,32)" : "P(40,48) P(60,32) P(32,48) P(24,16) P(32,32)");
      EXPECT_NEAR(traced.at(0).vertices[0].position[2], 0.875, 1e-4);
      EXPECT_NEAR(traced.at(0).vertices[0].position[3], 4, 1e-4);

      glLoadIdentity();
      glTranslatef(-1, 0, -4);
      glScalef(0.1f, 0.1f, 1);
      // The chip takes the reciprocal of w, here 1 / 4. The scale keeps the triangle inside the
      // view.
      EXPECT_NEAR(SentVertex().w, 0.25, 1e-6);
    }
  }
}

TEST_F(StageTest, PrimitivesWithoutFiniteCoordinatesAreDropped) {
  for (const sim::Cpu cpu : sim::RunnableCpus()) {
    Open({.machine = {.cpu = cpu}});
    for (const Four& bad : {Four{NAN, 8, 0, 1}, Four{8, 8, 0, NAN}, Four{0, 0, 0, 0}, Four{INFINITY, 8, 0, 1}}) {
      PacketLog log(machine());
      glBegin(GL_TRIANGLE_STRIP);
      glVertex4fv(bad.data());
      // With the bad vertex first, the strip has two triangles. The one that uses it is dropped,
      // and the other must arrive alone as one packet of three vertices.
      for (const auto& point : Points{{8, 8}, {40, 8}, {8, 40}}) glVertex2fv(point.data());
      glEnd();
      const auto packets = log.All<sim::DrawPacket>();
      ASSERT_EQ(packets.size(), 1u) << log.Dump();
      EXPECT_EQ(packets[0].count, 3u);
      glRasterPos4fv(bad.data());
      EXPECT_FALSE(GetInteger(GL_CURRENT_RASTER_POSITION_VALID));
    }
  }
}

TEST_F(StageTest, FogFactorsFollowTheModeAndTheSource) {
  Open();
  glEnable(GL_FOG);
  glFogf(GL_FOG_START, 0.25f);
  glFogf(GL_FOG_END, 0.75f);
  glFogf(GL_FOG_DENSITY, 3);
  const struct {
    GLint mode;
    float distance;
    uint32_t factor;
  } kCases[] = {{GL_LINEAR, 0.1f, 255}, {GL_LINEAR, 0.65f, 51}, {GL_LINEAR, -0.65f, 51}, {GL_LINEAR, 0.9f, 0},
                {GL_EXP, 0, 255},       {GL_EXP, 0.5f, 57},     {GL_EXP2, -0.5f, 27}};
  for (const auto& [mode, distance, factor] : kCases) {
    glFogi(GL_FOG_MODE, mode);
    glFogi(GL_FOG_COORDINATE_SOURCE_EXT, GL_FRAGMENT_DEPTH_EXT);
    // The factor travels in the top byte of the specular color.
    EXPECT_EQ(SentVertex(-distance).specular >> 24, factor) << distance;
    glFogi(GL_FOG_COORDINATE_SOURCE_EXT, GL_FOG_COORDINATE_EXT);
    glFogCoorddEXT(distance);
    // The vertex's own depth of 0.3 differs from the distances tested, so a factor taken from it
    // would be noticed.
    EXPECT_EQ(SentVertex(0.3f).specular >> 24, factor) << distance;
  }
}

TEST_F(StageTest, CoordinatesAreGeneratedOneByOneAndThenTransformed) {
  Open();
  glTexCoord3f(5, 6, 7);
  const GLfloat plane[] = {1, 2, 4, 8};
  glTexGenfv(GL_S, GL_OBJECT_PLANE, plane);
  // An eye plane is transformed by the modelview matrix when it is set, so it is given before the
  // translation to stay as written.
  glTexGenfv(GL_R, GL_EYE_PLANE, plane);
  Generate(GL_S, GL_OBJECT_LINEAR);
  glTranslatef(10, 0, 0);
  // The object plane sees the untransformed vertex: 2 * 1 + 4 * 2 + 1 * 4 + 2 * 8 = 30. T and R
  // keep their current values of 6 and 7.
  EXPECT_TRUE(FloatsNear(TexCoordAt({2, 4, 1, 2}), {30, 6, 7, 1}));
  Generate(GL_R, GL_EYE_LINEAR);
  // With w = 2 the translation moves eye x to 2 + 10 * 2 = 22, so R becomes 22 + 8 + 4 + 16 = 50,
  // while S does not change.
  EXPECT_TRUE(FloatsNear(TexCoordAt({2, 4, 1, 2}), {30, 6, 50, 1}));

  glMatrixMode(GL_TEXTURE);
  glTranslatef(0, 100, 0);
  glScalef(2, 1, 1);
  // The texture matrix works on the generated values: S doubles to 60 and T becomes 6 + 100. With
  // generation off again, it works on the current 5, 6 and 7.
  EXPECT_TRUE(FloatsNear(TexCoordAt({2, 4, 1, 2}), {60, 106, 50, 1}));
  glDisable(GL_TEXTURE_GEN_S);
  glDisable(GL_TEXTURE_GEN_R);
  EXPECT_TRUE(FloatsNear(TexCoordAt({2, 4, 1, 2}), {10, 106, 7, 1}));
}

TEST_F(StageTest, SphereMapReadsNormalsAlsoWithoutLighting) {
  for (const sim::Cpu cpu : sim::RunnableCpus()) {
    Open({.machine = {.cpu = cpu}});
    UseQuadrantTexture();
    glMatrixMode(GL_PROJECTION);
    // The two translations cancel, so the vertex at (8, 4) stays in place on screen but lies on
    // the z axis in eye space.
    glTranslatef(8, 4, 0);
    glMatrixMode(GL_MODELVIEW);
    glTranslatef(-8, -4, 0);
    // Draws once before generation is enabled, so the draws below must take up the change.
    SentVertex();
    Generate(GL_S, GL_SPHERE_MAP);
    Generate(GL_T, GL_SPHERE_MAP);
    // Looking down the z axis, the coordinates are half the unit normal's x and y, plus a half.
    const std::pair<Four, Floats> kCases[] = {
        {{3, 0, 4}, {0.8f, 0.5f}}, {{0, -0.8f, 0.6f}, {0.5f, 0.1f}}, {{}, {0.5f, 0.5f}}};
    // The length of the normal does not matter: (3, 0, 4) has the unit vector (0.6, 0, 0.8), and
    // 0.6 / 2 + 0.5 = 0.8. A zero normal gives the middle of the map.
    for (const auto& [normal, expected] : kCases) {
      glNormal3fv(normal.data());
      // At z = 0 the vertex would coincide with the eye and have no viewing direction.
      const sim::ChipVertex sent = SentVertex(-0.5f);
      EXPECT_TRUE(FloatsNear({sent.s[0], sent.t[0]}, expected));
    }
  }
}

TEST_F(StageTest, TextureMatrixFollowsItsUnitInAndOutOfEffect) {
  Open();
  glActiveTextureARB(GL_TEXTURE1_ARB);
  glMultiTexCoord2fARB(GL_TEXTURE1_ARB, 1, 3);
  const GLfloat quadrupleQ[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 4};
  glMatrixMode(GL_TEXTURE);
  glLoadMatrixf(quadrupleQ);
  // Draws while the unit has a matrix but no texture, so that the matrix has to come into effect
  // later, when the texture is enabled.
  SentVertex();

  UseQuadrantTexture();
  const sim::ChipVertex sent = SentVertex();
  // q becomes 4, so the chip gets 1 / 4 and 3 / 4, and q is multiplied into the reciprocal of w,
  // which is 1 here.
  EXPECT_TRUE(FloatsNear({sent.s[0], sent.t[0], sent.w}, {0.25f, 0.75f, 4}));

  glDisable(GL_TEXTURE_2D);
  ClearTo(kBlack);
  SetColor(kRed);
  // With the unit off again, the matrix must no longer affect what is drawn.
  glRecti(8, 8, 24, 24);
  EXPECT_TRUE(ShowsRect(Present(), {8, 8, 16, 16}, kRed));
}

TEST_F(StageTest, TextureMatrixAppliesOnceItsTextureIsComplete) {
  Open();
  const GLfloat quadrupleQ[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 4};
  glMatrixMode(GL_TEXTURE);
  glLoadMatrixf(quadrupleQ);
  glMatrixMode(GL_MODELVIEW);
  glTexCoord2f(1, 3);
  // Without an image the unit is not in effect.
  glEnable(GL_TEXTURE_2D);
  EXPECT_NEAR(SentVertex().w, 1, 0.001);
  // Supplies the image without another change to the matrix, which must now take effect.
  UseQuadrantTexture();
  const sim::ChipVertex sent = SentVertex();
  EXPECT_TRUE(FloatsNear({sent.s[0], sent.t[0], sent.w}, {0.25f, 0.75f, 4}));
}

TEST_F(StageTest, TheSecondUnitAloneTakesItsOwnCoordinates) {
  for (Path path : kPaths) {
    Open({.path = path});
    glActiveTextureARB(GL_TEXTURE1_ARB);
    UseQuadrantTexture();
    // Unit 0 is not in use; its coordinates would make every pixel white.
    glTexCoord2f(0.9f, 0.9f);
    ClearTo(kBlack);
    glBegin(GL_QUADS);
    for (const auto& [s, t] : {std::pair{0, 0}, {1, 0}, {1, 1}, {0, 1}}) {
      glMultiTexCoord2fARB(GL_TEXTURE1_ARB, static_cast<float>(s), static_cast<float>(t));
      // The corners run from 8 to 56 as s and t run from 0 to 1, so the texels meet at 32.
      glVertex2i(8 + 48 * s, 8 + 48 * t);
    }
    glEnd();
    EXPECT_TRUE(ImageIs(Present(), [](int x, int y) {
      if (x < 8 || x >= 56 || y < 8 || y >= 56) return kBlack;
      return y < 32 ? (x < 32 ? kRed : kGreen) : (x < 32 ? kBlue : kWhite);
    })) << path;
  }
}

TEST_F(StageTest, BackFacesWithSeparateSpecularAreFogged) {
  Open();
  const GLfloat green[] = {0, 1, 0, 1};
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
  glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL_EXT, GL_SEPARATE_SPECULAR_COLOR_EXT);
  glFogfv(GL_FOG_COLOR, green);
  glFogi(GL_FOG_MODE, GL_LINEAR);
  glFogi(GL_FOG_COORDINATE_SOURCE_EXT, GL_FOG_COORDINATE_EXT);
  // Linear fog ends at 1 by default, so this coordinate gives factor 0 and the face must show the
  // pure fog color.
  glFogCoordfEXT(1);
  for (const GLenum enable : {GL_LIGHTING, GL_LIGHT0, GL_FOG}) glEnable(enable);
  for (const Path path : kPaths) {
    UsePath(path);
    ClearTo(kBlack);
    // The y values are given in falling order, which makes the rectangle clockwise and so a back
    // face. Its own specular color must carry the fog factor as well.
    glRecti(8, 56, 56, 8);
    EXPECT_TRUE(ShowsRect(Present(), {8, 8, 48, 48}, kGreen)) << path;
  }
}

}  // namespace
