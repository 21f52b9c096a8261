// GL_KTX_buffer_region.
#include <climits>

#include "tests/icd/icd_test.h"

namespace {

using RegionTest = IcdTest;

constexpr GLuint kNoRegion = 0xFFFFFFFF;

TEST_F(RegionTest, KeysCountUpForBuffersThatAreSurfaces) {
  Open(WindowAt());
  EXPECT_EQ(glNewBufferRegion(GL_KTX_BACK_REGION), 1u);
  EXPECT_EQ(glNewBufferRegion(GL_KTX_FRONT_REGION), 2u);
  glDeleteBufferRegion(1);
  EXPECT_EQ(glNewBufferRegion(GL_KTX_STENCIL_REGION), kNoRegion);
  // Key 1 is free again but is not given out a second time, and the refused stencil region used up
  // no key.
  EXPECT_EQ(glNewBufferRegion(GL_KTX_BACK_REGION), 3u);
  EXPECT_EQ(glNewBufferRegion(GL_KTX_Z_REGION), kNoRegion);

  // After the resize the back buffer is in system memory.
  machine().LeaveVideoMemory(0);
  machine().MoveWindow(window(), {37, 21, 500, 400});
  EXPECT_EQ(glNewBufferRegion(GL_KTX_BACK_REGION), kNoRegion);
  DrawFrame();
  // A deleted key, one whose buffer is no longer a surface, and one that never was a key: each is
  // ignored without a GL error.
  for (GLuint key : {1u, 3u, kNoRegion}) {
    glReadBufferRegion(key, 0, 0, 50, 50);
    glDrawBufferRegion(key, 0, 0, 50, 50, 60, 0);
  }
  EXPECT_TRUE(ShowsFrame(Present()));
  EXPECT_GL_ERROR(GL_NO_ERROR);
}

TEST_F(RegionTest, SavedPixelsComeBackWhereTheyAreAskedFor) {
  struct Case {
    sim::Rect from;
    int x, y;
    sim::Rect square;
  };
  // The square moves by the distance between the two corners and is cut at the window. In the
  // second case that is 180 and 83, so it lands at 190, 93 and keeps 7 of its 10 rows. In the
  // third it is -14 and -13, so it starts at -4, -3 and keeps 6 by 7. The last two, with extreme
  // coordinates and a negative size, must draw nothing.
  const Case cases[] = {
      {kSquare, 100, 50, {100, 50, 10, 10}},
      {{5, 5, 30, 30}, 185, 88, {190, 93, 10, 7}},
      {{-20, -20, 60, 60}, -34, -33, {0, 0, 6, 7}},
      {{INT_MIN, INT_MAX, INT_MAX, INT_MAX}, INT_MAX, INT_MIN, {}},
      {{20, 20, -10, -10}, 50, 50, {}},
  };
  for (const sim::SystemVersion& system : {sim::kWindows98, sim::kWindows2000}) {
    for (GLenum buffer : {GL_BACK, GL_FRONT}) {
      Scene scene = WindowAt();
      scene.machine.system = system;
      Open(scene);
      glDrawBuffer(buffer);
      const GLuint key = glNewBufferRegion(buffer == GL_BACK ? GL_KTX_BACK_REGION : GL_KTX_FRONT_REGION);
      for (const auto& [from, x, y, square] : cases) {
        DrawFrame();
        glReadBufferRegion(key, from.x, from.y, from.width, from.height);
        // The square left its depth behind, and blue at the same depth would fail the test there
        // and leave it red.
        glDisable(GL_DEPTH_TEST);
        DrawRect({0, 0, 200, 100}, kBlue);
        glDrawBufferRegion(key, from.x, from.y, from.width, from.height, x, y);
        EXPECT_TRUE(ShowsRect(buffer == GL_BACK ? Present() : Front(), square, kRed, kBlue)) << from;
        EXPECT_EQ(Screen().Count(kBlack), 800 * 600 - 200 * 100);
      }
    }
  }
}

TEST_F(RegionTest, AReadFollowsTheBufferOrEndsTheRegion) {
  Open(WindowAt());
  const GLuint key = glNewBufferRegion(GL_KTX_BACK_REGION);
  // Saves a red block from the right edge and puts it back at 10, 10 on blue, which is the picture
  // that ShowsFrame expects. At size 400 the block starts at 390, outside the 200 pixels the
  // window had when the region was made.
  const auto roundTrip = [&](int size) {
    UsePixelSpace(size, size);
    ClearTo(kRed);
    glReadBufferRegion(key, size - 10, 0, 10, 10);
    ClearTo(kBlue);
    glDrawBufferRegion(key, size - 10, 0, 10, 10, 10, 10);
    return Present();
  };
  machine().MoveWindow(window(), {37, 21, 400, 400});
  EXPECT_TRUE(ShowsFrame(roundTrip(400)));
  machine().ChangeMode({800, 600, 32});
  EXPECT_TRUE(ShowsFrame(roundTrip(400)));

  machine().MoveWindow(window(), {37, 21, 50, 50});
  faults().Refuse("CreateSurface", 1);
  EXPECT_EQ(roundTrip(50).Count(kRed), 0);
  // The refusal was for one call only, yet the region stays empty: once it has failed to follow
  // its buffer it has ended for good.
  EXPECT_EQ(roundTrip(50).Count(kRed), 0);
}

TEST_F(RegionTest, TheyAreOfferedByVideoMemoryDisplayAndOption) {
  struct Case {
    uint32_t megabytes;  // 0 when the kernel driver does not say
    sim::DisplayMode display;
    const char* option;
    GLuint enabled;
  };
  const Case cases[] = {
      {8, {}, "Off", 1},
      {4, {}, "Off", 0},
      {4, {}, "On", 1},
      {4, {}, "Off, and far too long to be read", 1},
      {0, {800, 600, 16}, "On", 1},
      {0, {800, 600, 32}, "On", 0},
      {0, {1024, 768, 16}, "On", 0},
      {0, {640, 480, 32}, "Off", 0},
  };
  for (const Case& c : cases) {
    Boot({.display = c.display,
          .videoMemory = (c.megabytes ? c.megabytes : 16) * sim::kMegabyte,
          .registry = {Option("BufferRegions", c.option)}});
    AddWindow();
    // Refused only after the window is open, so the failure meets the question about regions and
    // not the setup.
    if (c.megabytes == 0) faults().RefuseEscape(EscapeCode::kQueryTwoValues);
    EXPECT_EQ(glBufferRegionEnabled(), c.enabled) << "case " << &c - cases;
  }
}

}  // namespace
