// The raster position, and the fog of what is drawn at it.
#include <cmath>

#include "tests/geom/feedback_capture.h"

namespace {

// Reads the raster position state back through glGet. TexCoord() reports the active texture unit,
// so a test selects the unit first.
class RasterPosTest : public GlTest {
 protected:
  void SetUp() override { Open(); }

  static bool Valid() { return GetInteger(GL_CURRENT_RASTER_POSITION_VALID); }
  static Floats Position() { return GetFloats(GL_CURRENT_RASTER_POSITION, 4); }
  static Floats Color() { return GetFloats(GL_CURRENT_RASTER_COLOR, 4); }
  static Floats TexCoord() { return GetFloats(GL_CURRENT_RASTER_TEXTURE_COORDS, 4); }
};

TEST_F(RasterPosTest, TakesTheCurrentAttributes) {
  EXPECT_TRUE(FloatsNear(Position(), {0, 0, 0, 1}));
  EXPECT_TRUE(FloatsNear(Color(), {1, 1, 1, 1}));

  glRecti(0, 0, 8, 8);
  glColor3ub(0, 255, 0);
  glTexCoord2f(0.25, 0.5);
  glMultiTexCoord3fARB(GL_TEXTURE1_ARB, 1, 2, 3);
  glRasterPos3f(10, 20, -0.5);
  EXPECT_TRUE(FloatsNear(Position(), {10, 20, 0.75, 1}));
  EXPECT_TRUE(FloatsNear(Color(), {0, 1, 0, 1}));
  EXPECT_TRUE(FloatsNear(TexCoord(), {0.25, 0.5, 0, 1}));
  // The distance is that from the eye along z, here 0.5 for z = -0.5.
  EXPECT_EQ(GetFloat(GL_CURRENT_RASTER_DISTANCE), 0.5);
  glActiveTextureARB(GL_TEXTURE1_ARB);
  EXPECT_TRUE(FloatsNear(TexCoord(), {1, 2, 3, 1}));

  glFogi(GL_FOG_COORDINATE_SOURCE_EXT, GL_FOG_COORDINATE_EXT);
  glFogCoordfEXT(7);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  const GLshort homogeneous[] = {10, 20, 0, 2};
  glRasterPos4sv(homogeneous);
  // x, y and z are divided by w, giving (5, 10, 0), while the fourth value stays the clip w of 2.
  EXPECT_TRUE(FloatsNear(Position(), {5, 10, 0.5, 2}));
  // Lighting replaces the green: default ambient 0.2 * 0.2 plus diffuse 0.8 is 0.84, and 0.84 *
  // 255 rounds to 214.
  EXPECT_TRUE(FloatsNear(Color(), {214 / 255.f, 214 / 255.f, 214 / 255.f, 1}));
  EXPECT_EQ(GetFloat(GL_CURRENT_RASTER_DISTANCE), 7);
}

TEST_F(RasterPosTest, IsInvalidOutsideTheClipVolume) {
  // Keeps y up to 40. The position (0, 41) is inside the window, so this plane alone rejects it.
  const GLdouble plane[] = {0, -1, 0, 40};
  glClipPlane(GL_CLIP_PLANE1, plane);
  glEnable(GL_CLIP_PLANE1);
  for (const Floats& outside : {Floats{65, 0, 0, 1}, {0, 0, 1.01f, 1}, {0, 41, 0, 1}, {NAN, 0, 0, 1}, {0, 0, 0, 0}}) {
    // Lies exactly on the window's right edge and on the plane, which still counts as inside. It
    // also gives each case a known position that the failed call must leave unchanged.
    glRasterPos2i(64, 40);
    EXPECT_TRUE(Valid());
    glRasterPos4fv(outside.data());
    EXPECT_FALSE(Valid()) << testing::PrintToString(outside);
    EXPECT_TRUE(FloatsNear(Position(), {64, 40, 0.5, 1}));
  }
}

TEST_F(RasterPosTest, IsRefusedInsideAPrimitive) {
  ClearTo(kBlack);
  glBegin(GL_QUADS);
  glVertex2i(8, 8), glVertex2i(16, 8);
  // Must fail without disturbing the quad, whose four corners are given around it.
  glRasterPos2i(30, 30);
  glVertex2i(16, 16), glVertex2i(8, 16);
  glEnd();
  EXPECT_GL_ERROR(GL_INVALID_OPERATION);
  EXPECT_TRUE(FloatsNear(Position(), {0, 0, 0, 1}));
  EXPECT_TRUE(ShowsRect(Present(), {8, 8, 8, 8}, kWhite));
}

TEST_F(RasterPosTest, ItsDistanceFogsPixels) {
  const GLubyte white[] = {255, 255, 255, 255};
  const GLfloat blue[] = {0, 0, 1, 1};
  glEnable(GL_FOG);
  glFogfv(GL_FOG_COLOR, blue);
  glFogf(GL_FOG_DENSITY, 3);
  glFogf(GL_FOG_END, 2);
  // The distance is 0.5. Linear fog from 0 to 2 keeps 1.5 / 2 = 0.75 of the white, or 191; the
  // others keep exp(-1.5), or 57, and exp(-2.25), or 27. Blue stays at 255 because the fog is
  // blue.
  for (const auto& [mode, level] : {std::pair{GL_LINEAR, 191}, {GL_EXP, 57}, {GL_EXP2, 27}}) {
    glFogi(GL_FOG_MODE, mode);
    glRasterPos3f(10, 10, 0.5);
    glDrawPixels(1, 1, GL_RGBA, GL_UNSIGNED_BYTE, white);
    EXPECT_TRUE(ColorNear(Present().At(10, 10), Rgb(level, level, 255), 1)) << mode;
  }
}

}  // namespace
