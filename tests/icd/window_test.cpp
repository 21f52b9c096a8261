// Drawing while the window is covered, moved, resized, put to sleep and given the whole screen.
#include <algorithm>

#include "tests/icd/icd_test.h"

namespace {

using WindowTest = IcdTest;

TEST_F(WindowTest, FrontDrawingStaysInTheVisiblePart) {
  for (Path path : kPaths) {
    Open(WindowAt());
    UsePath(path);
    glDrawBuffer(GL_FRONT);
    ClearTo(kBlack);
    const HWND cover = machine().Cover({37, 21, 50, 100});
    // The window's corner is at (37, 21) and GL counts rows from the bottom. The rectangle thus
    // covers screen columns 77 to 96 and rows 101 to 110, and the cover hides the columns below
    // 87, which leaves 10 by 10 pixels.
    DrawRect({40, 10, 20, 10});
    EXPECT_TRUE(ShowsRect(Screen(), {87, 101, 10, 10}, kRed)) << path;
    ClearTo(kGreen);
    EXPECT_TRUE(ShowsRect(Screen(), {87, 21, 150, 100}, kGreen)) << path;

    machine().MoveWindow(cover, kClient);
    DrawRect({0, 0, 200, 100});
    EXPECT_EQ(Screen().Count(kRed), 0) << path;
  }
}

TEST_F(WindowTest, AWindowOverAnEdgeIsNotShifted) {
  struct Case {
    int x, y;
    sim::Rect onScreen;
  };
  // The rectangle lies 10 pixels inside the window on every side.
  const Case cases[] = {{-15, -17, {0, 0, 175, 73}}, {-130, 5, {0, 15, 60, 80}}, {700, 550, {710, 560, 90, 40}}};
  for (int bits : {16, 32}) {
    Open(WindowAt(kClient, bits));
    glDrawBuffer(GL_FRONT);
    glEnable(GL_DEPTH_TEST);
    for (const auto& [x, y, onScreen] : cases) {
      for (Path path : kPaths) {
        SCOPED_TRACE(testing::Message() << bits << " bits at " << x << ", " << y << " " << path);
        UsePath(path);
        machine().MoveWindow(window(), {x, y, 200, 100});
        machine().FillScreen(0);
        ClearTo(kBlack);
        DrawRect({10, 10, 180, 80}, kRed);
        // Green is drawn at the depth that red has just stored, so it must lose at each pixel. It
        // would show through if clipping at the edge shifted the depth buffer against the colours.
        DrawRect({10, 10, 180, 80}, kGreen);
        EXPECT_TRUE(ShowsRect(Screen(), onScreen, kRed));

        glReadBuffer(GL_FRONT);
        EXPECT_EQ(ReadBack().Bounds(kRed), Front().Bounds(kRed));
      }
    }
  }
}

TEST_F(WindowTest, TheBackBufferWorksWhileTheWindowIsOffTheScreen) {
  // The display is 800 by 600, so no pixel of this window is on it. The back buffer must hold the
  // whole frame all the same, and front drawing must leave the screen black.
  Open(WindowAt({900, 700, 200, 100}));
  DrawFrame();
  EXPECT_TRUE(ShowsFrame(ReadBack()));
  glDrawBuffer(GL_FRONT);
  DrawFrame();
  EXPECT_EQ(Screen().Count(kBlack), 800 * 600);
}

TEST_F(WindowTest, BothBuffersGetTheSamePicture) {
  for (bool videoMemory : {true, false}) {
    Boot({.display = {.bits = 16}});
    // The video memory has to be taken away after the boot and before the window is added, so that
    // the back buffer must do without it.
    if (!videoMemory) machine().LeaveVideoMemory(0);
    AddWindow(WindowAt());
    glDrawBuffer(GL_FRONT_AND_BACK);
    DrawFrame();
    EXPECT_TRUE(ShowsFrame(Front()));

    // Drawing to the front buffer does not move the back buffer.
    glDrawBuffer(GL_FRONT);
    ClearTo(kGreen);
    EXPECT_TRUE(ShowsFrame(ReadBack()));
    EXPECT_TRUE(ShowsFrame(Present()));
  }
}

TEST_F(WindowTest, BuffersFollowMovesAndResizes) {
  Open(WindowAt());
  // A context that comes and goes unused must not disturb the buffers of the current one, which
  // the rest of the test draws with.
  wglDeleteContext(wglCreateContext(dc()));
  DrawFrame();
  // The steps are a move with a new size, a move alone, a shrink to nothing and a growth from
  // nothing. Clearing and swapping must also work at size zero, where no green may show.
  for (const sim::Rect& rect : {sim::Rect{301, 203, 320, 240}, {3, 5, 320, 240}, {9, 9, 0, 0}, {9, 9, 30, 21}}) {
    machine().MoveWindow(window(), rect);
    machine().FillScreen(0);
    glClearColor(0, 1, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    SwapBuffers(dc());
    EXPECT_TRUE(ShowsRect(Screen(), rect, kGreen));
    if (rect.width == 0) continue;
    UsePixelSpace(rect.width, rect.height);
    EXPECT_TRUE(Draws()) << rect;
  }
  EXPECT_EQ(std::ranges::count(machine().Messages(window()), WM_WINDOWPOSCHANGED), 4);
  // After four changes there are still two surfaces and one depth block, so the buffers of earlier
  // sizes have been given back.
  EXPECT_EQ(machine().TakeCensus().surfaces, 2);
  EXPECT_EQ(machine().TakeCensus().depthBlocks, 1);
}

TEST_F(WindowTest, QueuedFrontDrawingLandsBeforeAMove) {
  Open(WindowAt());
  glDrawBuffer(GL_FRONT);
  // Nothing flushes this square before the window moves, so the move itself has to bring it to the
  // screen at the old place.
  DrawRect(kSquare);
  machine().MoveWindow(window(), {300, 200, 200, 100});
  EXPECT_TRUE(ShowsRect(machine().Screen(), {47, 101, 10, 10}, kRed));
}

TEST_F(WindowTest, ADrawableIsNoLargerThanTheDisplay) {
  Scene scene = WindowAt({0, 10, 1000, 100});
  scene.untouched = true;
  Open(scene);
  // The width of 1000 is cut to the display's 800, while the height of 100 fits and stays.
  EXPECT_EQ(GetRect(GL_VIEWPORT), (sim::Rect{0, 0, 800, 100}));
}

TEST_F(WindowTest, OnlyAFlippingWindowOwnsTheWholeScreen) {
  for (bool flips : {true, false}) {
    Scene scene = WindowAt({0, 0, 320, 240});
    // "Neither" leaves flipping on and "oFF" turns it off, so the case of the letters does not
    // matter and an unknown word does not disable the option.
    scene.machine = {.display = {320, 240}, .registry = {Option("PageFlip", flips ? "Neither" : "oFF")}};
    Open(scene);
    EXPECT_TRUE(Draws());

    machine().Cover({0, 0, 100, 240});
    glDrawBuffer(GL_FRONT);
    glDisable(GL_DEPTH_TEST);
    DrawRect({0, 0, 320, 240}, kGreen);
    // A flipping window paints across the cover and fills 320 columns. Without flipping the cover
    // keeps its 100, and 220 turn green.
    EXPECT_EQ(Screen().Count(kGreen), (flips ? 320 : 220) * 240);
  }
}

TEST_F(WindowTest, FullScreenCanBeEnteredAndLeft) {
  Scene scene = WindowAt();
  scene.machine.display = {320, 240};
  Open(scene);
  glDrawBuffer(GL_FRONT);
  // This empty window is there to take the focus, so that the tested window loses it and gets it
  // back at each size.
  const HWND other = machine().OpenWindow({{0, 0, 0, 0}});
  for (const sim::Rect& rect : {sim::Rect{0, 0, 320, 240}, kClient}) {
    machine().MoveWindow(window(), rect);
    machine().Focus(other);
    machine().Focus(window());
    machine().Send(window(), WM_NCPAINT);
    UsePixelSpace(rect.width, rect.height);
    DrawFrame();
    EXPECT_TRUE(ShowsFrame(Front())) << rect;
  }
}

// Each case takes the hardware away and then gives it back.
class SleepTest : public IcdTest {
 protected:
  void SetUp() override { Open(WindowAt()); }

  // Compares the count of submit escapes before and after a frame. The flush is needed, because
  // drawing that is merely queued would not show in the count.
  bool Submits() {
    const int before = machine().Escapes(EscapeCode::kSubmit);
    DrawFrame();
    glFlush();
    return machine().Escapes(EscapeCode::kSubmit) != before;
  }
};

TEST_F(SleepTest, Suspend) {
  machine().Suspend();
  // Neither the focus nor a move may wake the driver while the machine sleeps. Drawing must work
  // at the new place after the resume.
  machine().Send(window(), WM_SETFOCUS);
  machine().MoveWindow(window(), {50, 50, 200, 100});
  EXPECT_FALSE(Submits());
  machine().Resume();
  EXPECT_TRUE(Draws());
}

TEST_F(SleepTest, TheHookWindowForwardsPowerBroadcasts) {
  const HWND hook = machine().FindWindow("ICDHookWnd");
  machine().Send(hook, WM_POWERBROADCAST, PBT_APMSUSPEND);
  EXPECT_FALSE(Submits());
  machine().Send(hook, WM_POWERBROADCAST, PBT_APMRESUMESUSPEND);
  EXPECT_TRUE(Draws());

  Boot();
  // For a window of this class no hook window is made.
  const HDC dc = NewDc(kClient, {}, "ctkLibWClass");
  ASSERT_TRUE(wglMakeCurrent(dc, wglCreateContext(dc)));
  EXPECT_EQ(machine().FindWindow("ICDHookWnd"), nullptr);
}

TEST_F(SleepTest, TheKernelDriverReportsTheHardwareTaken) {
  // The loss is noticed either when the focus goes or at a timer tick. The return is noticed at
  // the focus or, in the timer case, at another tick.
  for (uint32_t message : {WM_KILLFOCUS, WM_TIMER}) {
    machine().SetHardwareActive(false);
    machine().Send(window(), message);
    EXPECT_FALSE(Submits());
    machine().SetHardwareActive(true);
    machine().Send(window(), message == WM_TIMER ? WM_TIMER : WM_SETFOCUS);
    EXPECT_TRUE(Draws());
  }
}

TEST_F(SleepTest, OneWindowClassIsNotWokenByARepaintWithoutTheFocus) {
  // The second name begins with the first, which shows that the whole name is compared. Both
  // windows get a repaint with the focus gone and the hardware still marked inactive, and only the
  // longer name draws again.
  for (const auto& [className, wakes] : {std::pair{"Quake 2", false}, {"Quake 22", true}}) {
    Boot();
    const HDC dc = NewDc(kClient, {}, className);
    ASSERT_TRUE(wglMakeCurrent(dc, wglCreateContext(dc)));
    machine().SetHardwareActive(false);
    machine().Send(WindowFromDC(dc), WM_KILLFOCUS);
    machine().Send(WindowFromDC(dc), WM_NCPAINT);
    EXPECT_EQ(Submits(), wakes) << className;
  }
}

TEST_F(SleepTest, AScreenSaverCountsOnlyWithASpecialWindow) {
  machine().Send(window(), WM_SYSCOMMAND, SC_SCREENSAVE);
  EXPECT_TRUE(Submits());

  const HWND saver = machine().Cover({500, 500, 10, 10}, kSpecialClass);
  machine().Send(window(), WM_SYSCOMMAND, SC_MONITORPOWER);
  EXPECT_TRUE(Submits());
  // Windows uses the low four bits of this parameter itself, so the command must be recognised
  // with one of them set.
  machine().Send(window(), WM_SYSCOMMAND, SC_SCREENSAVE + 1);
  EXPECT_FALSE(Submits());

  // The special window has to go before the repaint, which then wakes the driver.
  machine().CloseWindow(saver);
  machine().Send(window(), WM_NCPAINT);
  EXPECT_TRUE(Draws());
}

}  // namespace
