// Several windows on a desktop where anything happens, in any order.
#include <algorithm>
#include <random>
#include <utility>

#include "tests/icd/icd_test.h"
#include "tests/support/textures.h"

namespace {

// Plays a seeded run of window, mode and memory events against three OpenGL windows. After each
// event it draws in one window picked at random and compares the whole screen with a picture
// worked out from the window rectangles alone. windows_ mirrors the stacking order with the top
// window last, and both the events and the expected picture depend on it. Start has to run first,
// since the other steps pick from windows_ and draw from random_.
class DesktopTest : public IcdTest {
 protected:
  void Start(unsigned seed) {
    random_.seed(seed);
    mode_ = AnyMode();
    // A window that flips would ignore those above it.
    Boot({.display = mode_,
          .system = seed % 2 ? sim::kWindows98 : sim::kWindows2000,
          .registry = {Option("PageFlip", "Off")}});
    windows_.clear();
    for (int i = 0; i < 3; ++i) OpenOnTop();
  }

  // Says what it did.
  const char* LetSomethingHappen() {
    const auto chosen = AnyWindow();
    switch (Below(11)) {
      case 0: machine().MoveWindow(chosen->window, AnyRect()); return "move";
      case 1: machine().MoveWindow(chosen->window, {0, 0, 96, 80}); return "full screen";
      case 2: machine().Focus(chosen->window); return "focus";
      case 3: machine().ChangeMode(mode_ = AnyMode()); return "mode change";
      case 4: machine().LoseSurfaces(); return "lost surfaces";
      case 5: machine().LeaveVideoMemory(Below(3) * 60'000, Below(2) * sim::kMegabyte); return "other video memory";
      case 6: machine().Send(chosen->window, WM_NCPAINT); return "frame repaint";
      case 7:
        machine().Suspend();
        machine().Resume();
        return "suspend";
      case 8:
        machine().Raise(chosen->window);
        // Moves the raised window to the end, as the top is last: from a, b, c, raising b gives a,
        // c, b. Without this the wrong windows would count as covers.
        std::rotate(chosen, chosen + 1, windows_.end());
        return "raise";
      case 9:
        // The new context is created before the old one is deleted, because the arguments of
        // exchange are evaluated first.
        EXPECT_TRUE(wglDeleteContext(std::exchange(chosen->context, wglCreateContext(chosen->dc))));
        return "new context";
      default:
        machine().CloseWindow(chosen->window);
        EXPECT_TRUE(wglDeleteContext(chosen->context));
        // erase invalidates chosen, so its window and context are given up before. Opening another
        // keeps the count at three, and Below never gets a limit of 0.
        windows_.erase(chosen);
        OpenOnTop();
        return "new window";
    }
  }

  // Draws into one window in one of all possible ways, and looks at the whole screen.
  testing::AssertionResult SomeWindowDraws() {
    const auto chosen = AnyWindow();
    const GlWindow& shown = *chosen;
    if (!wglMakeCurrent(shown.dc, shown.context)) return testing::AssertionFailure() << "the bind is refused";
    const sim::Rect rect = machine().WindowRect(shown.window);
    const GLenum buffer = GetInteger(GL_DOUBLEBUFFER) && Below(2) ? GL_BACK : GL_FRONT;
    const Path path = kPaths[Below(2)];
    glDrawBuffer(buffer);
    UsePath(path);
    UsePixelSpace(rect.width, rect.height);
    glDisable(GL_DITHER);
    glEnable(GL_DEPTH_TEST);
    glFinish();
    // Blackens the screen once earlier drawing is finished, so that any colour found later comes
    // from this frame.
    machine().FillScreen(0);

    ClearTo(kBlue);
    UseTexture(1);
    // A width of 0 means that this context has no image yet. Otherwise the texture loaded earlier
    // is used, and has to have outlived all events since.
    if (LevelParameter(GL_TEXTURE_WIDTH) == 0) LoadImage2D(GL_RGBA8, 8, 8, Solid(kRed));
    DrawTexture(kSquare);
    glDisable(GL_TEXTURE_2D);
    DrawRect(kSquare, kGreen);
    if (buffer == GL_BACK) SwapBuffers(shown.dc);

    std::vector<sim::Rect> covers;
    for (auto above = chosen + 1; above != windows_.end(); ++above)
      covers.push_back(machine().WindowRect(above->window));
    const auto expected = [&](int x, int y) {
      const auto hasPixel = [&](const sim::Rect& area) { return Contains(area, x, y); };
      if (!hasPixel(rect) || std::ranges::any_of(covers, hasPixel)) return kBlack;
      // Screen rows count down and GL rows count up. In a window at y 4 with height 25, screen row
      // 18 is GL row 4 + 25 - 1 - 18 = 10, the lowest of the square.
      return Contains(kSquare, x - rect.x, rect.y + rect.height - 1 - y) ? kRed : kBlue;
    };
    return ImageIs(Screen(), expected) << " in " << rect << ", " << path << (buffer == GL_BACK ? ", back" : ", front");
  }

 private:
  int Below(int limit) { return static_cast<int>(random_() % limit); }

  std::vector<GlWindow>::iterator AnyWindow() { return windows_.begin() + Below(static_cast<int>(windows_.size())); }
  sim::DisplayMode AnyMode() { return {96 + 32 * Below(2), 80, 16 + 16 * Below(2)}; }
  // At least 21 pixels each way, so the square, which ends at 20, fits into the window.
  sim::Rect AnyRect() { return {Below(100) - 15, Below(80) - 15, 21 + Below(60), 21 + Below(40)}; }

  void OpenOnTop() {
    const sim::PixelFormat format{.doubleBuffer = Below(4) != 0, .depthBits = 16 + 8 * Below(2)};
    const HWND window = machine().OpenWindow({AnyRect(), format});
    windows_.push_back({window, machine().Dc(window), wglCreateContext(machine().Dc(window))});
  }

  std::mt19937 random_;
  sim::DisplayMode mode_;
  std::vector<GlWindow> windows_;  // the top one last
};

TEST_F(DesktopTest, EveryWindowKeepsDrawing) {
  for (unsigned seed = 0; seed < 4; ++seed) {
    Start(seed);
    std::string history;
    for (int step = 0; step < 40; ++step) {
      history += std::string(LetSomethingHappen()) + "; ";
      ASSERT_TRUE(SomeWindowDraws()) << "seed " << seed << ": " << history;
    }
  }
}

}  // namespace
