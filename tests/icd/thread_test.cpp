// Contexts on several threads.
#include <barrier>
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

    allBound.arrive_and_wait();
    glDrawBuffer(GL_FRONT);
    ClearTo(kGreen);
    allBound.arrive_and_wait();
    EXPECT_EQ(machine().WindowImage(own.window).Count(kGreen), 32 * 32);
    EXPECT_TRUE(wglDeleteContext(own.context));
  };

  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) threads.emplace_back(work, i, NewDc({7 + 50 * i, 9, 32, 32}));
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(machine().LockPage().lockBits, 0u);
}

// The messages arrive on this thread, and the drawing is done on another.
TEST_F(ThreadTest, ARenderingThreadFollowsItsWindow) {
  for (GLenum buffer : {GL_FRONT, GL_BACK}) {
    Open(WindowAt());
    wglMakeCurrent(nullptr, nullptr);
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
