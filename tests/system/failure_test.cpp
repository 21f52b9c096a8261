// One application is run again and again, and each time another of the driver's allocations, escapes, DirectDraw or
// system calls fails: that one alone, or all from there on. The machine itself watches for misuse, hangs and leaks.
#include <functional>
#include <span>
#include <string>
#include <tuple>
#include <utility>

#include "os/cpu.h"
#include "sim/win32/process.h"
#include "tests/support/gl_test.h"
#include "tests/system/patchwork.h"
#include "wire/lock_page.h"

namespace {

using sim::Call;
using sim::Repeat;

constexpr GLuint kNoRegion = 0xFFFFFFFF;
constexpr sim::DisplayMode kFirstMode{128, 64, 16}, kSecondMode{160, 80, 32};
constexpr sim::Rect kMakerRect{5, 3, patchwork::kWidth, patchwork::kHeight};
constexpr sim::Rect kViewerRect{30, 7, patchwork::kWidth, patchwork::kHeight}, kResizedRect{41, 22, 70, 20};

struct Failure {
  Call kind;
  int number;
  Repeat repeat;
};

// Loads the driver, makes lists and textures in one context and draws with them in two. Like a careful program, it
// repeats a step that reports a failure. So after a single failure, one that went unreported shows in the pictures.
class Application {
 public:
  explicit Application(const Failure& failure) : failure_(failure) {
    machine_.faults().Fail(failure.kind, failure.number, failure.repeat);
  }

  // Says whether the failure came about.
  bool Run() {
    if (Step("load", [&] { return machine_.LoadDriver(); })) {
      if (Create(maker_, kMakerRect) && Create(viewer_, kViewerRect)) Work();
      Quit();
    }
    return Injected() > 0;
  }

 private:
  int Injected() { return machine_.faults().Injected(); }
  std::string Failed() { return machine_.faults().LastInjected(); }

  // Once failures have set in for good, an earlier one may be the cause of anything, and nothing has to work.
  bool Starved() { return failure_.repeat == Repeat::kFromThenOn && Injected() > 0; }

  // Says whether `action` succeeded and recorded no error. It may do otherwise only when it has met the failure.
  bool Attempt(const std::function<bool()>& action) {
    const int before = Injected();
    const bool starved = Starved();
    const bool succeeded = action();
    const GLenum error = glGetError();
    sim::ExpectNoLocksHeld("a step");
    EXPECT_EQ(qm::AtomicLoad(machine_.LockPage().lockBits), 0u);
    if (succeeded && error == GL_NO_ERROR) return true;

    warned_ = Starved();
    EXPECT_TRUE(starved || Injected() > before) << "fails with error " << error << " long after " << Failed();
    EXPECT_TRUE(starved || error == GL_NO_ERROR || error == GL_OUT_OF_MEMORY) << error << " for " << Failed();
    return false;
  }

  bool Step(const char* name, const std::function<bool()>& action) {
    SCOPED_TRACE(name);
    return Attempt(action) || Attempt(action);
  }

  void GlStep(const char* name, const std::function<void()>& commands) {
    Step(name, [&] { return commands(), true; });
  }

  bool Create(GlWindow& made, const sim::Rect& rect) {
    made.window = machine_.OpenWindow({rect});
    made.dc = machine_.Dc(made.window);
    return Step("create", [&] { return (made.context = wglCreateContext(made.dc)) != nullptr; });
  }

  bool Bind(const GlWindow& chosen) {
    if (!Step("bind", [&] { return wglMakeCurrent(chosen.dc, chosen.context); })) return false;
    current_ = chosen;
    return true;
  }

  void Load(std::span<const patchwork::Supply> supplies) {
    for (const auto& [name, load] : supplies) GlStep(name, load);
  }

  void Dye(uint32_t color) {
    GlStep("dye", [&] { patchwork::Dye(dye_ = color); });
  }

  // The kernel driver's refusal of a window keeps the chip off until the window gets the focus again.
  void RegainChip() {
    if (Failed() != "AttachDrawable" || std::exchange(refocused_, true)) return;
    machine_.Focus(nullptr);
    machine_.Focus(current_.window);
  }

  // `draw` has to put the patchwork on the screen. Memory that it lacks has to be reported or made up for. GL has no
  // error for a refused escape or DirectDraw call, so that may cost this frame, but never the next.
  void Frame(const char* name, const std::function<void()>& draw) {
    SCOPED_TRACE(name);
    for (int attempt = 0; attempt < 2; ++attempt) {
      RegainChip();
      const int before = Injected();
      const bool clean = Attempt([&] { return draw(), true; });
      const bool disturbed = Injected() > before;
      const bool mayBeSilent = failure_.kind != Call::kAllocation && (disturbed || Starved());
      if (clean && !warned_ && !mayBeSilent) {
        EXPECT_TRUE(patchwork::Shows(machine_.WindowImage(current_.window), dye_)) << "after " << Failed();
      }
      if (!disturbed || Starved()) return;
    }
  }

  void BackFrame(const char* name) {
    Frame(name, [&] {
      patchwork::Draw();
      SwapBuffers(current_.dc);
    });
  }

  void FrontFrame() {
    Frame("front buffer", [&] {
      glDrawBuffer(GL_FRONT);
      glReadBuffer(GL_FRONT);
      patchwork::Draw();
      glDrawBuffer(GL_BACK);
      glReadBuffer(GL_BACK);
      glFlush();
    });
  }

  // The picture is saved, wiped and brought back. A region that may have failed is given back and made anew.
  void RegionFrame() {
    Frame("region", [&] {
      if (Injected() != std::exchange(injectedAtRegion_, Injected())) {
        if (region_ != kNoRegion) glDeleteBufferRegion(region_);
        region_ = glNewBufferRegion(GL_KTX_BACK_REGION);
      }
      patchwork::Draw();
      glReadBufferRegion(region_, 0, 0, patchwork::kWidth, patchwork::kHeight);
      EXPECT_TRUE(region_ != kNoRegion || Injected() > 0);
      if (region_ != kNoRegion) ClearTo(kBlue);
      glDrawBufferRegion(region_, 0, 0, patchwork::kWidth, patchwork::kHeight, 0, 0);
      SwapBuffers(current_.dc);
    });
  }

  void Work() {
    if (!Step("share", [&] { return wglShareLists(maker_.context, viewer_.context); }) || !Bind(maker_)) return;
    Load(patchwork::SharedSupplies());
    Load(patchwork::OwnSupplies());
    BackFrame("first frame");

    if (!Bind(viewer_)) return;
    Load(patchwork::OwnSupplies());
    RegionFrame();
    Dye(kMagenta);
    FrontFrame();

    GlStep("resize", [&] { machine_.MoveWindow(viewer_.window, kResizedRect); });
    RegionFrame();
    GlStep("mode change", [&] { machine_.ChangeMode(kSecondMode); });
    BackFrame("in the new mode");
    GlStep("region given back", [&] { glDeleteBufferRegion(region_); });

    if (!Bind(maker_)) return;
    Dye(kGreen);
    BackFrame("last frame");
  }

  // Giving back has to work whatever fails.
  void Quit() {
    for (const GlWindow& opened : {maker_, viewer_}) EXPECT_TRUE(!opened.context || wglDeleteContext(opened.context));
    machine_.UnloadDriver();
  }

  const Failure failure_;
  sim::Machine machine_{{.display = kFirstMode, .loadDriver = false}};
  GlWindow maker_, viewer_, current_;
  uint32_t dye_ = kWhite;
  GLuint region_ = kNoRegion;
  int injectedAtRegion_ = -1;
  bool refocused_ = false;
  bool warned_ = false;  // of a failure that cannot be made good
};

// Each sweep is dealt out to several tests, which can run side by side. tests/CMakeLists.txt counts them too.
constexpr int kShares = 4;

using Share = std::tuple<Call, Repeat, int>;
using FailureSweep = testing::TestWithParam<Share>;

TEST_P(FailureSweep, IsSurvived) {
  const auto [kind, repeat, first] = GetParam();
  int number = first;
  for (;; number += kShares) {
    SCOPED_TRACE(testing::Message() << "call " << number << " fails");
    if (!Application({kind, number, repeat}).Run()) break;
  }
  EXPECT_GT(number, first) << "nothing was made to fail";
}

std::string NameOf(const testing::TestParamInfo<Share>& info) {
  const auto [kind, repeat, first] = info.param;
  constexpr const char* kKindNames[] = {"Allocation", "Escape", "DirectDraw", "System"};
  const std::string calls = kKindNames[static_cast<int>(kind)];
  return calls + (repeat == Repeat::kOnce ? "Once" : "FromThenOn") + std::to_string(first);
}

INSTANTIATE_TEST_SUITE_P(
    , FailureSweep,
    testing::Combine(testing::Values(Call::kAllocation, Call::kEscape, Call::kDirectDraw, Call::kSystem),
                     testing::Values(Repeat::kOnce, Repeat::kFromThenOn), testing::Range(1, 1 + kShares)),
    NameOf);

}  // namespace
