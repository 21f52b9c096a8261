// Contexts on several threads.
#include <atomic>
#include <barrier>
#include <chrono>
#include <thread>

#include "tests/icd/icd_test.h"
#include "tests/support/textures.h"

namespace {

using ThreadTest = IcdTest;

TEST_F(ThreadTest, AContextBelongsToOneThreadAtATime) {
  Open(WindowAt());
  std::thread([&] {
    EXPECT_FALSE(wglMakeCurrent(dc(), context()));
    EXPECT_FALSE(wglDeleteContext(context()));
  }).join();

  // The context is current on this thread up to here, which is why both calls above must fail.
  // Once it is let go, the next thread can take it.
  wglMakeCurrent(nullptr, nullptr);
  std::thread([&] {
    ASSERT_TRUE(wglMakeCurrent(dc(), context()));
    EXPECT_TRUE(Draws());
    wglMakeCurrent(nullptr, nullptr);
  }).join();
}

TEST_F(ThreadTest, ThreadsKeepTheirOwnStateAndWindows) {
  constexpr int kThreads = 3;
  Boot();
  std::barrier allBound(kThreads);
  const auto work = [&](int index, HDC dc) {
    const GlWindow own{WindowFromDC(dc), dc, wglCreateContext(dc)};
    EXPECT_TRUE(wglMakeCurrent(dc, own.context));
    UsePixelSpace(32, 32);
    UsePath(index == 2 ? Path::kSoftware : Path::kChip);
    // Both branches must end in the same red square. Thread 0 samples a red texture. The others
    // blend with one minus the destination, so magenta over blue is (1, 0, 1) times (1, 1, 0),
    // which is (1, 0, 0). State that leaked from one context into another would change the
    // picture.
    if (index == 0) {
      UseTexture();
      LoadImage2D(GL_RGBA8, 8, 8, Solid(kRed));
    } else {
      glEnable(GL_BLEND);
      glBlendFunc(GL_ONE_MINUS_DST_COLOR, GL_ZERO);
    }
    SetColor(kMagenta);
    for (int frame = 0; frame < 100; ++frame) {
      ClearTo(kBlue);
      DrawTexture(kSquare);
      EXPECT_TRUE(ShowsFrame(Swap(own))) << "thread " << index << ", frame " << frame;
    }

    // The first wait lets the three threads finish their frames before one of them draws to a
    // front buffer. The second holds back the counts until the three green clears are done, while
    // the three contexts are still alive. A thread that returned before a wait would leave the
    // others blocked, so the checks above are EXPECT and not ASSERT.
    allBound.arrive_and_wait();
    glDrawBuffer(GL_FRONT);
    ClearTo(kGreen);
    allBound.arrive_and_wait();
    EXPECT_EQ(machine().WindowImage(own.window).Count(kGreen), 32 * 32);
    EXPECT_TRUE(wglDeleteContext(own.context));
  };

  std::vector<std::thread> threads;
  // The windows start at x 7, 57 and 107 and are 32 wide, so none covers another.
  for (int i = 0; i < kThreads; ++i) threads.emplace_back(work, i, NewDc({7 + 50 * i, 9, 32, 32}));
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(machine().LockPage().lockBits, 0u);
}

// What a context queued while it was alone relies on registers and textures that a newcomer replaces.
TEST_F(ThreadTest, ANewcomerDoesNotOvertakeQueuedDrawing) {
  Open(WindowAt());
  UseTexture();
  LoadImage2D(GL_RGBA8, 8, 8, Solid(kRed));
  ClearTo(kBlue);
  DrawTexture({100, 50, 0, 0});
  // The flush sends off what came before it, so the square drawn next is what is still queued when
  // the second context appears.
  glFlush();
  DrawTexture(kSquare);

  GlWindow other;
  std::thread([&] {
    other = AddWindow(WindowAt({300, 200, 64, 64}));
    ClearTo(kGreen);
    DrawRect({0, 0, 1, 1}, kGreen);
    wglMakeCurrent(nullptr, nullptr);
  }).join();
  EXPECT_TRUE(ShowsFrame(Present()));
  EXPECT_EQ(Swap(other).Count(kGreen), 64 * 64);
}

TEST_F(ThreadTest, AWindowCanBeClosedWhileAnotherThreadDrawsToIt) {
  for (Path path : kPaths) {
    Open({.path = path});
    wglMakeCurrent(nullptr, nullptr);
    std::atomic<bool> closed = false;
    std::barrier started(2);
    std::thread renderer([&] {
      wglMakeCurrent(dc(), context());
      started.arrive_and_wait();
      while (!closed) DrawFrame();
      // This frame comes after the flag was seen, so at least one is drawn to a window that is
      // certainly gone, even if the loop body never ran.
      DrawFrame();
      EXPECT_EQ(machine().TakeCensus().depthBlocks, 0);
      wglMakeCurrent(nullptr, nullptr);
    });
    started.arrive_and_wait();
    machine().CloseWindow(window());
    closed = true;
    renderer.join();
  }
}

// The window's thread cannot release what another thread draws with, so that thread does it when it lets go.
TEST_F(ThreadTest, AWindowClosedUnderAnotherThreadLosesItsBuffersAtTheRelease) {
  Open(WindowAt());
  wglMakeCurrent(nullptr, nullptr);
  // One barrier serves two meetings. At the first the frame is finished, and at the second the
  // window is closed, so the release comes strictly after the close.
  std::barrier step(2);
  std::thread renderer([&] {
    EXPECT_TRUE(wglMakeCurrent(dc(), context()));
    DrawFrame();
    glFinish();
    step.arrive_and_wait();
    step.arrive_and_wait();
    wglMakeCurrent(nullptr, nullptr);
    EXPECT_EQ(machine().TakeCensus().depthBlocks, 0);
  });
  step.arrive_and_wait();
  machine().CloseWindow(window());
  step.arrive_and_wait();
  renderer.join();
}

TEST_F(ThreadTest, SurfacesAreNotMadeAgainWhileASpecialWindowIsInFront) {
  Boot();
  const HDC dc = NewDc(kClient, {}, kSpecialClass);
  ASSERT_TRUE(wglMakeCurrent(dc, wglCreateContext(dc)));
  machine().Suspend();
  machine().ChangeMode({800, 600, 16});
  machine().Resume();
  machine().Focus(machine().Cover({500, 500, 10, 10}, kSpecialClass));

  const HWND ordinary = machine().Cover({600, 500, 10, 10});
  std::atomic<bool> steppedBack = false;
  std::thread user([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // The flag is set before the focus moves. In the other order the clear could return and the
    // flag be read while it is still false.
    steppedBack = true;
    machine().Focus(ordinary);
  });
  // This call has to wait until the ordinary window gets the focus, which the other thread gives
  // it after 100 ms or more.
  ClearTo(kBlue);
  EXPECT_TRUE(steppedBack);
  user.join();
  SwapBuffers(dc);
  EXPECT_EQ(Screen().Count(kBlue), 200 * 100);
}

// The messages arrive on this thread, and the drawing is done on another.
TEST_F(ThreadTest, ARenderingThreadFollowsItsWindow) {
  for (GLenum buffer : {GL_FRONT, GL_BACK}) {
    Open(WindowAt());
    wglMakeCurrent(nullptr, nullptr);
    // Two waits frame each change. The renderer draws and checks, meets this thread, and stays out
    // of the way until the second wait says that the change is complete. Both loops run four times
    // and must keep equal numbers of waits, or one side blocks. The renderer's change 0 is the
    // untouched window, and after the fourth change, the close, it only lets go of the context.
    std::barrier turn(2);
    std::thread renderer([&] {
      wglMakeCurrent(dc(), context());
      glDrawBuffer(buffer);
      for (int change = 0; change < 4; ++change) {
        const sim::Rect rect = machine().WindowRect(window());
        UsePixelSpace(rect.width, rect.height);
        DrawFrame();
        EXPECT_TRUE(ShowsFrame(buffer == GL_BACK ? Present() : Front())) << "after change " << change;
        turn.arrive_and_wait();
        turn.arrive_and_wait();
      }
      wglMakeCurrent(nullptr, nullptr);
    });
    for (int change = 1; change <= 4; ++change) {
      turn.arrive_and_wait();
      if (change == 1) machine().MoveWindow(window(), {301, 203, 200, 100});
      if (change == 2) machine().MoveWindow(window(), {301, 203, 320, 240});
      if (change == 3) machine().ChangeMode({800, 600, 32});
      if (change == 4) machine().CloseWindow(window());
      turn.arrive_and_wait();
    }
    renderer.join();
  }
}

}  // namespace
