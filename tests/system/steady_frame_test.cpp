// Once an application has defined its lists and textures, drawing with them asks the system for no memory.
#include "tests/support/gl_test.h"
#include "tests/support/textures.h"

namespace {

using SteadyFrameTest = GlTest;

constexpr GLuint kList = 1;
constexpr GLuint kTextures[] = {1, 2};

void DefineObjects() {
  for (const GLuint name : kTextures) {
    UseTexture(name);
    LoadImage2D(GL_RGBA, 16, 16, Varied);
  }
  glNewList(kList, GL_COMPILE);
  glMaterialf(GL_FRONT, GL_SHININESS, 20);
  DrawTexture({-8, 8, 32, 32});
  glEndList();
}

void DrawGeometry() {
  // Static, because the vertex array stays enabled and keeps pointing here after the function
  // returns.
  static constexpr GLfloat kCorners[] = {30, 2, 60, 2, 45, 30};
  static constexpr GLuint kIndices[] = {0, 1, 2};
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  glEnable(GL_FOG);
  for (const GLuint name : kTextures) {
    glBindTexture(GL_TEXTURE_2D, name);
    // The list sets 20 in between, so the four textured rectangles are lit with 1, 20, 2 and 20,
    // and each differs from the one before.
    glMaterialf(GL_FRONT, GL_SHININESS, static_cast<GLfloat>(name));
    DrawTexture({4, 40, 16, 16});
    glPushMatrix();
    glRotatef(10, 0, 0, 1);
    glCallList(kList);
    glPopMatrix();
  }
  glDisable(GL_LIGHTING);
  glDisable(GL_FOG);

  glVertexPointer(2, GL_FLOAT, 0, kCorners);
  glEnableClientState(GL_VERTEX_ARRAY);
  glDrawArrays(GL_LINE_LOOP, 0, 3);
  glLockArraysEXT(0, 3);
  glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, kIndices);
  glUnlockArraysEXT();
}

void DrawImages() {
  uint32_t pixels[8 * 8] = {};
  glRasterPos2i(48, 48);
  glReadPixels(0, 0, 8, 8, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  glDrawPixels(8, 8, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  glCopyPixels(4, 40, 8, 8, GL_COLOR);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);  // a bitmap with padded rows is repacked in temporary memory
  // At 8 bits a row and an alignment of 1, this reads only the first 8 bytes of the pixels.
  glBitmap(8, 8, 0, 0, 0, 0, reinterpret_cast<const GLubyte*>(pixels));
  LoadSubImage2D({4, 4, 8, 8}, Varied);
}

TEST_F(SteadyFrameTest, AllocatesNothing) {
  for (const Path path : kPaths) {
    Open({.path = path});
    DefineObjects();
    const auto allocationsInFrame = [&] {
      // The count runs on from the start of the machine, so a frame is measured by the difference,
      // which includes Present.
      const int before = machine().faults().Calls(sim::Call::kAllocation);
      ClearTo(kBlue);
      glPushAttrib(GL_ALL_ATTRIB_BITS);
      DrawGeometry();
      glPopAttrib();
      DrawImages();
      // This point lies inside the triangle drawn from locked arrays and away from its outline, so
      // it shows that the last geometry of the frame arrived.
      EXPECT_NE(Present().At(45, 10), kBlue) << path;
      return machine().faults().Calls(sim::Call::kAllocation) - before;
    };
    // The first frame may still allocate, and its count is dropped. Only the second has to do
    // without.
    allocationsInFrame();
    EXPECT_EQ(allocationsInFrame(), 0) << path;
    EXPECT_GL_ERROR(GL_NO_ERROR);
  }
}

}  // namespace
