// Buffers through mode changes, lost surfaces and exhausted video memory.
#include <algorithm>
#include <vector>

#include "tests/icd/icd_test.h"
#include "tests/support/textures.h"

namespace {

using SurfaceTest = IcdTest;

TEST_F(SurfaceTest, EveryFormatDrawsWithAndWithoutVideoMemory) {
  const sim::PixelFormat formats[] = {{}, kDepth16, {.doubleBuffer = false}, {.alpha = true, .accum = true}};
  for (const sim::PixelFormat& format : formats) {
    for (bool videoMemory : {true, false}) {
      SCOPED_TRACE(testing::Message() << "format " << &format - formats << ", video memory " << videoMemory);
      Boot();
      // Before the window is added, so that its buffers have to do without video memory from the
      // start.
      if (!videoMemory) machine().LeaveVideoMemory(0);
      AddWindow({.format = format});
      // A depth of 24 bits is reported as 32, every other one in the list as 16.
      EXPECT_EQ(GetInteger(GL_DEPTH_BITS), format.depthBits == 24 ? 32 : 16);
      EXPECT_TRUE(Draws());
      EXPECT_TRUE(ShowsFrame(ReadBack()));
      EXPECT_EQ(Screen().Count(kBlack), 800 * 600 - 64 * 64);
    }
  }
}

TEST_F(SurfaceTest, AFormatWithoutDepthPassesEveryDepthTest) {
  for (Path path : kPaths) {
    Open({.format = {.depthBits = 0, .stencil = false}, .path = path});
    DrawFrame();
    // Green is drawn second at the same depth. With a depth buffer it would fail and leave the
    // square red, so green shows that no test took place.
    EXPECT_TRUE(ShowsRect(Present(), kSquare, kGreen, kBlue)) << path;
  }
}

TEST_F(SurfaceTest, AScissoredDepthClearHitsItsBoxAndKeepsTheStencil) {
  for (bool videoMemory : {true, false}) {
    Boot();
    if (!videoMemory) machine().LeaveVideoMemory(0);
    AddWindow({.width = 200, .height = 100});
    glEnable(GL_DEPTH_TEST);
    glScissor(0, 0, 50, 50);
    for (GLenum buffer : {GL_FRONT, GL_BACK}) {
      glDrawBuffer(buffer);
      glClearStencil(0x5A);
      glClearDepth(1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
      glEnable(GL_SCISSOR_TEST);
      glClearDepth(0);
      // Sets depth 0 in the box only, while the rest keeps 1. The rectangle drawn next finds
      // nothing nearer than 0 and fails there, so the box stays black and the rest turns red.
      glClear(GL_DEPTH_BUFFER_BIT);
      glDisable(GL_SCISSOR_TEST);
      DrawRect({0, 0, 200, 100});
      EXPECT_TRUE(ShowsRect(buffer == GL_BACK ? Present() : Front(), {0, 0, 50, 50}, kBlack, kRed));

      Bytes stencil(200 * 100);
      glReadPixels(0, 0, 200, 100, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, stencil.data());
      // All 20,000 stencil values must still be 0x5A, inside the box as well: clearing the depth
      // may not touch them.
      EXPECT_EQ(std::ranges::count(stencil, 0x5A), 200 * 100);
    }
  }
}

TEST_F(SurfaceTest, BuffersReturnToVideoMemoryAtTheNextResize) {
  Boot();
  machine().LeaveVideoMemory(0);
  AddWindow();
  EXPECT_EQ(machine().TakeCensus().depthBlocks, 0);
  machine().LeaveVideoMemory(sim::kMegabyte);
  // One row more is enough to count as a resize. Memory that becomes free does not bring the
  // buffers back by itself.
  machine().MoveWindow(window(), {37, 21, 64, 65});
  EXPECT_EQ(machine().TakeCensus().depthBlocks, 1);
  EXPECT_EQ(machine().TakeCensus().surfaces, 2);
  EXPECT_TRUE(Draws());
}

TEST_F(SurfaceTest, TheDepthBufferEvictsTexturesToFindRoom) {
  // Single-buffered, so that no back buffer competes for the memory that the texture and the depth
  // buffer share out.
  Open({.format = {.doubleBuffer = false}});
  UseTexture();
  LoadImage2D(GL_RGBA8, 256, 256, Solid(kRed));
  DrawTexture(kSquare);
  ASSERT_EQ(machine().TakeCensus().firstHeapBlocks, 1);

  machine().LeaveVideoMemory(0, sim::kMegabyte);
  machine().MoveWindow(window(), {37, 21, 128, 128});
  EXPECT_EQ(machine().TakeCensus().depthBlocks, 1);
  ClearTo(kBlue);
  // The texture has to be usable after it was evicted, with no new call to load it.
  DrawTexture(kSquare);
  EXPECT_TRUE(ShowsFrame(Front()));
}

TEST_F(SurfaceTest, LostSurfacesComeBackAtTheNextAccess) {
  for (Path path : kPaths) {
    Open({.path = path});
    UseTexture();
    LoadImage2D(GL_RGBA8, 8, 8, Solid(kRed));
    ClearTo(kBlue);
    // This square is there to be lost. ShowsFrame accepts red only in kSquare, so the picture
    // fails if anything drawn before the loss is still there.
    DrawTexture({30, 30, 5, 5});

    // The recovery clears the buffers, and the primitive that ran into the loss is still drawn.
    glFinish();
    // The drawing before is finished first, so the loss is met by the next primitive and not by
    // older commands.
    machine().LoseSurfaces();
    DrawTexture(kSquare);
    EXPECT_TRUE(ShowsFrame(Present())) << path;

    machine().LoseSurfaces();
    // This time the first command after the loss is a clear instead of a primitive.
    glDisable(GL_TEXTURE_2D);
    EXPECT_TRUE(Draws()) << path;
    EXPECT_GL_ERROR(GL_NO_ERROR);
  }
}

// A lock of the primary surface that is refused, but not because the surface was lost, fails only the bind that met it.
TEST_F(SurfaceTest, ARefusedLockAtAnotherWindowsFirstBindKeepsThisWindowsFrame) {
  constexpr sim::Rect kBefore{10, 10, 10, 10}, kAfter{40, 30, 10, 10};
  const auto frame = [&](int x, int y) {
    return Contains(kBefore, x, y) ? kRed : Contains(kAfter, x, y) ? kGreen : kBlue;
  };
  for (Path path : kPaths) {
    Open({.path = path});
    ClearTo(kBlue);
    DrawRect(kBefore, kRed);

    const HDC other = NewDc({300, 200, 64, 64});
    const HGLRC otherContext = wglCreateContext(other);
    const int surfaces = machine().TakeCensus().surfaces;
    // One refusal, used up by the bind below. The count of surfaces must be the same afterwards:
    // the failed bind leaves none of its own behind and takes none from the first window.
    faults().Refuse("Lock", 1);
    EXPECT_FALSE(wglMakeCurrent(other, otherContext)) << path;
    EXPECT_EQ(machine().TakeCensus().surfaces, surfaces) << path;

    ASSERT_TRUE(wglMakeCurrent(dc(), context()));
    DrawRect(kAfter, kGreen);
    // Red from before the failed bind and green from after it are both expected. Had the failure
    // been treated as a loss, the recovery would have cleared the red square.
    EXPECT_TRUE(ImageIs(Present(), frame)) << path;
  }
}

TEST_F(SurfaceTest, NoSurfaceIsRestoredBehindASpecialWindow) {
  Open();
  // The class of this window is what matters, not the 10 by 10 pixels it covers.
  const HWND special = machine().Cover({500, 500, 10, 10}, kSpecialClass);
  glFinish();
  machine().LoseSurfaces();
  DrawFrame();
  EXPECT_EQ(Present().Count(kRed), 0);
  machine().CloseWindow(special);
  machine().Send(window(), WM_NCPAINT);
  EXPECT_TRUE(Draws());
}

// Behind a special window a mode change waits to rebuild the buffers, though the primary surface may be in the new
// depth already. Nothing may draw at the old depth meanwhile, also when the display cannot be asked.
TEST_F(SurfaceTest, NothingIsDrawnAtTheOldDepthBehindASpecialWindow) {
  constexpr struct {
    int bits;
    bool modeUnknown;
  } kCases[] = {{16, false}, {16, true}, {24, false}};
  for (const auto& [bits, modeUnknown] : kCases) {
    for (Path path : kPaths) {
      SCOPED_TRACE(testing::Message() << bits << " bits, mode unknown " << modeUnknown << ", " << path);
      Open({.path = path});
      // Drawing to the front buffer reaches the screen without a swap, so anything drawn at the
      // wrong depth would show in the comparison.
      glDrawBuffer(GL_FRONT);
      const HWND special = machine().Cover({500, 500, 10, 10}, kSpecialClass);
      machine().ChangeMode({800, 600, bits});
      // Taken after the mode change, which may itself alter the screen. Only what DrawFrame does
      // is compared.
      const sim::Image before = Screen();
      if (modeUnknown) faults().Refuse("GetDisplayMode");
      DrawFrame();
      EXPECT_EQ(Screen().pixels, before.pixels);

      faults().Clear();
      machine().CloseWindow(special);
      // Every case ends at 16 bits, a depth that can be drawn, since one of them is at 24. The
      // special window is closed before, so that this change can rebuild the buffers.
      machine().ChangeMode({800, 600, 16});
      glDrawBuffer(GL_BACK);
      EXPECT_TRUE(Draws());
    }
  }
}

TEST_F(SurfaceTest, EveryWindowFollowsAModeChange) {
  for (const sim::SystemVersion& system : {sim::kWindows98, sim::kWindows2000}) {
    Boot({.display = {.bits = 16}, .system = system});
    Scene single = WindowAt({300, 200, 64, 64});
    single.format.doubleBuffer = false;
    const GlWindow windows[] = {AddWindow(single), AddWindow(WindowAt())};
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);

    // The steps change first the depth, then the size, then both.
    for (const sim::DisplayMode& mode : {sim::DisplayMode{800, 600, 32}, {640, 480, 32}, {1024, 768, 16}}) {
      machine().ChangeMode(mode);
      // Asked before any other bind: the context that was current during the change has to keep
      // its state.
      EXPECT_EQ(GetInteger(GL_UNPACK_ALIGNMENT), 1);
      for (const GlWindow& shown : windows) {
        ASSERT_TRUE(wglMakeCurrent(shown.dc, shown.context));
        EXPECT_EQ(GetInteger(GL_RED_BITS), mode.bits == 16 ? 5 : 8);
        EXPECT_EQ(GetInteger(GL_ALPHA_BITS), 0);
        for (Path path : kPaths) {
          UsePath(path);
          DrawFrame();
          EXPECT_TRUE(ShowsFrame(Swap(shown))) << mode.width << " x " << mode.bits << " " << path;
        }
      }
    }
  }
}

TEST_F(SurfaceTest, AFullScreenWindowFindsTheNewModeByItself) {
  Scene scene = WindowAt({0, 0, 320, 240});
  scene.machine.display = {320, 240};
  Open(scene);
  machine().ChangeMode({320, 240, 32});
  EXPECT_TRUE(Draws());
}

// A full-screen window that flips keeps its size when the display shrinks under it, so its front buffer ends at the
// display's edges before the window does; one that does not flip shrinks to the display. Either draws and reads only
// what the display shows.
TEST_F(SurfaceTest, AFullScreenWindowDrawsOnlyOnTheDisplayThatShrankUnderIt) {
  constexpr sim::Rect kWindow{0, 0, 320, 240};
  constexpr sim::DisplayMode kShrunk{160, 120, 32};
  // 160 * 120 = 19,200 of the window's 76,800 pixels. Each step below draws the whole window and
  // may reach just these.
  constexpr int kShown = kShrunk.width * kShrunk.height;
  constexpr uint32_t kGreenBytes = 0xFF00FF00;  // kGreen as GL_RGBA bytes, read as one word
  for (bool doubleBuffer : {true, false}) {
    for (Path path : kPaths) {
      SCOPED_TRACE(testing::Message() << "double buffer " << doubleBuffer << ", " << path);
      Scene scene = WindowAt(kWindow, 32);
      scene.format.doubleBuffer = doubleBuffer;
      scene.machine.display = {kWindow.width, kWindow.height};
      scene.path = path;
      Open(scene);
      machine().ChangeMode(kShrunk);
      glDrawBuffer(GL_FRONT);
      DrawRect(kWindow, kRed);
      glFinish();
      EXPECT_EQ(Screen().Count(kRed), kShown);
      ClearTo(kBlue);
      glFinish();
      EXPECT_EQ(Screen().Count(kBlue), kShown);
      std::vector<uint32_t> green(kWindow.width * kWindow.height, kGreenBytes);
      glRasterPos2i(0, 0);
      glDrawPixels(kWindow.width, kWindow.height, GL_RGBA, GL_UNSIGNED_BYTE, green.data());
      glFinish();
      EXPECT_EQ(Screen().Count(kGreen), kShown);
      glReadBuffer(GL_FRONT);
      glRasterPos2i(0, 0);
      // Copies the front buffer onto itself. Source and destination both run past the display, and
      // the visible part has to stay green.
      glCopyPixels(0, 0, kWindow.width, kWindow.height, GL_COLOR);
      glFinish();
      EXPECT_EQ(Screen().Count(kGreen), kShown);
      // Starts as zeros, so pixels that the read leaves alone do not count as green.
      std::vector<uint32_t> read(kWindow.width * kWindow.height);
      glReadPixels(0, 0, kWindow.width, kWindow.height, GL_RGBA, GL_UNSIGNED_BYTE, read.data());
      EXPECT_EQ(std::ranges::count(read, kGreenBytes), kShown);
      if (!doubleBuffer) continue;
      glDrawBuffer(GL_BACK);
      ClearTo(kBlue);
      DrawRect(kWindow, kRed);
      SwapBuffers(dc());
      EXPECT_EQ(Screen().Count(kRed), kShown);
    }
  }
}

TEST_F(SurfaceTest, NothingIsDrawnAtDepthsThatTheChipLacks) {
  for (int bits : {8, 24}) {
    Open(WindowAt());
    machine().ChangeMode({800, 600, bits});
    for (GLenum buffer : {GL_FRONT, GL_BACK}) {
      glDrawBuffer(buffer);
      DrawFrame();
      // The result is ignored. Reading at such a depth only has to return.
      ReadBack();
    }
    SwapBuffers(dc());
    // The screen must be black throughout, after drawing to both buffers and a swap.
    EXPECT_EQ(std::ranges::count(Screen().pixels, 0u), 800 * 600) << bits;

    machine().ChangeMode({800, 600, 16});
    EXPECT_TRUE(Draws()) << bits;
  }
}

TEST_F(SurfaceTest, AnIncompatiblePrimaryIsRetriedInExclusiveMode) {
  Boot();
  // Set between Boot and AddWindow, so the first surface made for the window meets it. The refusal
  // holds for one call, and the retry succeeds. The cast is needed because the code does not fit
  // into a positive 32-bit integer.
  faults().Refuse("CreateSurface", 1, static_cast<int32_t>(0x8876005F));
  AddWindow();
  EXPECT_TRUE(Draws());
}

}  // namespace
