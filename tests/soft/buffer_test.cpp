/*
 * Checks how software drawing treats the buffers themselves: depth and stencil side by side,
 * buffers outside video memory, a front buffer partly hidden or off the screen, and changes of
 * size or colour depth. The tests open a window, set GL state and draw, then compare what the back
 * buffer, the presented window or the whole screen holds. Machine conditions such as used-up
 * memory or a covering window are set up before the drawing that they affect.
 */
#include "tests/soft/soft_test.h"

namespace {

using SoftBufferTest = SoftTest;

void ExpectClearsToKeepOutOfEachOther() {
  glClearStencil(0x5A);
  glClearDepth(0.25);
  glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

  glClearDepth(0.75);
  glClear(GL_DEPTH_BUFFER_BIT);
  EXPECT_EQ(StencilAt(3, 3), 0x5A);

  // The stencil mask holds for clears too, so only the low four bits change: (0x5A & 0xF0) | 0x0F
  // is 0x5F.
  glClearStencil(0xFF);
  glStencilMask(0x0F);
  glClear(GL_STENCIL_BUFFER_BIT);
  EXPECT_EQ(StencilAt(3, 3), 0x5F);

  // With depth writes off, 0.75 survives the clear to 0, while the stencil loses its low four bits
  // and goes from 0x5F to 0x50. Both masks are still set when the function returns.
  glDepthMask(GL_FALSE);
  glClearDepth(0);
  glClearStencil(0);
  glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  EXPECT_EQ(StencilAt(3, 3), 0x50);
  EXPECT_NEAR(DepthAt(3, 3), 0.75, 1e-6);
}

TEST_F(SoftBufferTest, DepthAndStencilClearsShareAWordWithoutHarm) {
  OpenSoft();
  ExpectClearsToKeepOutOfEachOther();
}

TEST_F(SoftBufferTest, BuffersInSystemMemoryAreDrawnInSoftware) {
  Boot();
  machine().LeaveVideoMemory(0);
  AddWindow();
  ClearTo(kBlue);
  glEnable(GL_DEPTH_TEST);
  SetColor(kRed);
  Quad(8, 8, 16, 16, 0.5f);
  SetColor(kGreen);
  FillWindow();
  EXPECT_TRUE(ShowsRect(ReadBack(), {8, 8, 16, 16}, kRed, kGreen));
  ExpectClearsToKeepOutOfEachOther();
}

TEST_F(SoftBufferTest, AMaskedClearKeepsTheOtherChannelsAndIgnoresBlending) {
  for (GLenum buffer : {GL_BACK, GL_FRONT}) {
    OpenSoft();
    glDrawBuffer(buffer);
    ClearTo(kBlack);
    // Zero factors would turn the clear black if clears were blended. With red masked, white over
    // black leaves (0, 255, 255), which is cyan.
    glEnable(GL_BLEND);
    glBlendFunc(GL_ZERO, GL_ZERO);
    glEnable(GL_SCISSOR_TEST);
    glScissor(5, 6, 40, 8);
    glColorMask(GL_FALSE, GL_TRUE, GL_TRUE, GL_TRUE);
    ClearTo(kWhite);
    EXPECT_TRUE(ShowsRect(buffer == GL_BACK ? Present() : Front(), {5, 6, 40, 8}, kCyan)) << buffer;
  }
}

TEST_F(SoftBufferTest, WithoutADepthBufferEveryFragmentPasses) {
  OpenSoft({.format = {.depthBits = 0, .stencil = false}});
  glEnable(GL_DEPTH_TEST);
  // GL_NEVER would reject every fragment if either test ran, but a test without its buffer counts
  // as passed.
  glDepthFunc(GL_NEVER);
  glEnable(GL_STENCIL_TEST);
  glStencilFunc(GL_NEVER, 0, 0);
  DrawOverProbes();
  for (int at : kProbes) EXPECT_EQ(ReadBack().At(at, at), kWhite) << at;
  EXPECT_GL_ERROR(GL_NO_ERROR);
}

TEST_F(SoftBufferTest, TheFrontBufferIsDrawnOnlyWhereTheWindowIsVisible) {
  const struct {
    const char* name;
    void (*draw)();
  } kDraws[] = {
      {"triangles", [] { FillWindow(); }},
      {"lines",
       [] {
         for (int y = 0; y < kSize; ++y) Line(0, y + 0.5f, kSize, y + 0.5f);
       }},
      {"point",
       [] {
         glPointSize(200);
         Point(32, 32);
       }},
      {"masked clear",
       [] {
         glColorMask(GL_TRUE, GL_FALSE, GL_FALSE, GL_TRUE);
         ClearTo(kRed);
       }},
  };
  for (const auto& [name, draw] : kDraws) {
    OpenSoft({.bits = 16, .x = 37, .y = 21});
    // The cover ends at x = 66 and the window starts at 37, so the left 29 of its 64 columns are
    // hidden and 35 stay visible.
    machine().Cover({0, 0, 37 + 29, 200});
    glDrawBuffer(GL_FRONT);
    SetColor(kRed);
    draw();
    const sim::Image screen = Screen();
    EXPECT_EQ(screen.Bounds(kRed), (sim::Rect{37 + 29, 21, kSize - 29, kSize})) << name;
    EXPECT_GE(screen.Count(kRed), (kSize - 30) * kSize) << name;
  }
}

TEST_F(SoftBufferTest, AWindowOverTheEdgeOfTheDisplayKeepsItsPictureInPlace) {
  for (const auto& [x, y] : {std::pair{-20, -10}, {800 - 40, 600 - 30}}) {
    OpenSoft({.x = x, .y = y});
    glDrawBuffer(GL_FRONT);
    glEnable(GL_DEPTH_TEST);
    SetColor(kRed);
    Quad(24, 40, 8, 8, 0.5f);
    SetColor(kGreen);
    FillWindow();
    const sim::Image screen = Screen();
    // GL counts rows from the bottom and the screen from the top, so the quad's y of 40 becomes 64
    // - 40 - 8 = 16.
    EXPECT_EQ(screen.Bounds(kRed), (sim::Rect{x + 24, y + 16, 8, 8}));
    EXPECT_EQ(screen.Count(kGreen), (x < 0 ? 44 * 54 : 40 * 30) - 64);
  }
}

TEST_F(SoftBufferTest, ChipAndSoftwareDrawInOrderAndShareTheDepthBuffer) {
  for (GLenum buffer : {GL_BACK, GL_FRONT}) {
    OpenSoft();
    glDrawBuffer(buffer);
    ClearTo(kBlack);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    const uint32_t colors[] = {kRed, kGreen, kBlue, kYellow};
    for (int i = 0; i < 4; ++i) {
      UsePath(kPaths[i % 2]);
      SetColor(colors[i]);
      // Each quad is nearer than the last and starts 16 pixels further right, so a band keeps the
      // colour of the last quad to reach it. The white fill at -0.5 lies behind them all and shows
      // only if one path misses the depth that the other wrote.
      Quad(16 * i, 0, kSize - 16 * i, kSize, 0.1f * i);
      SetColor(kWhite);
      FillWindow(-0.5f);
    }
    EXPECT_TRUE(ImageIs(buffer == GL_BACK ? Present() : Front(), [&](int x, int) { return colors[x / 16]; })) << buffer;
  }
}

TEST_F(SoftBufferTest, DrawingWaitsOutAResizeWithoutMemory) {
  Boot();
  machine().LeaveVideoMemory(0);
  AddWindow();
  glEnable(GL_DEPTH_TEST);
  const auto draw = [] {
    ClearTo(kBlue);
    SetColor(kRed);
    // The quad lies wholly beyond the first 64 pixels, so it can only appear in buffers of the new
    // size.
    Quad(100, 100, 90, 40);
  };
  machine().faults().Fail(sim::Call::kAllocation, 1, sim::Repeat::kFromThenOn);
  machine().MoveWindow(window(), {37, 21, 200, 150});
  UsePixelSpace(200, 150);
  draw();
  EXPECT_EQ(Present().Count(kRed), 0);

  machine().faults().Clear();
  draw();
  EXPECT_TRUE(ShowsRect(Present(), {100, 100, 90, 40}, kRed, kBlue));
}

TEST_F(SoftBufferTest, ColoursFollowAChangeOfTheDisplaysDepth) {
  OpenSoft({.bits = 16});
  FillWindow();
  machine().ChangeMode({.bits = 32});
  ClearTo(kBlack);
  // Five or six bits a channel cannot hold this colour exactly, so the match fails if anything
  // still works in the 16-bit format.
  SetColor(Rgb(200, 100, 50));
  Quad(4, 4, 8, 8);
  EXPECT_TRUE(ShowsRect(Present(), {4, 4, 8, 8}, Rgb(200, 100, 50)));
}

}  // namespace
