// Loading and unloading the driver, and what it leaves behind.
#include <thread>

#include "tests/icd/icd_test.h"

namespace {

using LoadTest = IcdTest;

TEST_F(LoadTest, ARefusedLoadLeavesNothingBehind) {
  Boot({.system = sim::kWin32s, .loadDriver = false});
  EXPECT_FALSE(machine().LoadDriver());

  Boot({.loadDriver = false});
  // Refuses one system call at a time. The fault is cleared after each try, so every load meets a
  // single failure, and the load after the loop shows that the failed ones do no lasting harm.
  for (const char* call : {"GetVersionExA", "CreateMutexA", "TlsAlloc", "GlobalAlloc"}) {
    faults().Refuse(call);
    EXPECT_FALSE(machine().LoadDriver()) << call;
    faults().Clear();
  }
  ASSERT_TRUE(machine().LoadDriver());
  // Windows itself passes the reasons 0 to 3. An unknown one is answered with success.
  EXPECT_TRUE(driver().DllMain(4));
}

TEST_F(LoadTest, AThreadOlderThanTheDriverIsSetUpByItsFirstCall) {
  Boot();
  const HDC dc = NewDc();
  std::thread([&] {
    EXPECT_EQ(driver().GetProcAddress("glActiveTextureARB"), nullptr);
    // Asking for no context still yields a table whose entries can be called. They do nothing:
    // glEnable(0) would be an invalid enum in a real context, yet no error is recorded.
    const qm::DispatchTable* stubs = driver().SetContext(dc, 0);
    ASSERT_NE(stubs, nullptr);
    stubs->glEnable(0);
    EXPECT_EQ(stubs->glGetError(), 0u);
  }).join();
}

TEST_F(LoadTest, EachThreadHoldsABlockOfItsOwnUntilItEnds) {
  Boot();
  const int blocks = machine().TakeCensus().blocks;
  std::thread([&] {
    driver().AttachThread();
    EXPECT_EQ(machine().TakeCensus().blocks, blocks + 1);
  }).join();
  // The block goes when the thread ends, without an explicit detach here, so the count is taken
  // after the join.
  EXPECT_EQ(machine().TakeCensus().blocks, blocks);

  std::thread([&] {
    faults().Refuse("GlobalAlloc", 1);
    EXPECT_FALSE(driver().DllMain(DLL_THREAD_ATTACH));
    faults().Clear();
  }).join();
  EXPECT_EQ(machine().TakeCensus().blocks, blocks);
}

TEST_F(LoadTest, DeletingEveryContextGivesEverythingBack) {
  Boot();
  const sim::Census loaded = machine().TakeCensus();
  const GlWindow first = AddWindow(WindowAt());
  const HGLRC neverBound = wglCreateContext(first.dc);
  const GlWindow second = AddWindow(WindowAt({300, 200, 64, 64}));
  EXPECT_FALSE(machine().HasOwnProcedure(first.window));
  // Three contexts exist by now, but the shared information was fetched once. The loop below
  // expects it to be released only with the last of them.
  EXPECT_EQ(machine().Escapes(EscapeCode::kGetSharedInfo), 1);

  // Commands for a window that is gone do nothing.
  DrawFrame();
  machine().CloseWindow(second.window);
  for (Path path : kPaths) {
    UsePath(path);
    DrawFrame();
    GLuint pixel = 0;
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &pixel);
    glViewport(0, 0, 5, 5);
    glFinish();
  }

  for (HGLRC context : {second.context, neverBound, first.context}) {
    EXPECT_EQ(machine().Escapes(EscapeCode::kReleaseSharedInfo), 0);
    EXPECT_TRUE(wglDeleteContext(context));
  }
  EXPECT_EQ(machine().Escapes(EscapeCode::kReleaseSharedInfo), 1);
  EXPECT_TRUE(machine().HasOwnProcedure(first.window));

  sim::Census left = machine().TakeCensus();
  left.windows = left.windowClasses = 0;  // the hook window lasts until the driver is unloaded
  EXPECT_EQ(left, loaded) << left.Describe();
}

TEST_F(LoadTest, UnloadingUnderABoundContextRestoresTheWindow) {
  Open(WindowAt());
  DrawFrame();
  // Nobody is left to clear these bits, so an unload that waited for them would never return.
  machine().LockPage().lockBits = qm::kBothLockBits;  // as a thread leaves them that is stopped while it draws
  machine().UnloadDriver();
  EXPECT_TRUE(machine().HasOwnProcedure(window()));
}

TEST_F(LoadTest, AListedApplicationGetsTheDefaultProcedure) {
  Scene scene = WindowAt();
  scene.machine.executable = "C:\\Demos\\KorvDemo.exe";
  Open(scene);
  const HWND other = machine().OpenWindow({{300, 200, 64, 64}});
  machine().Focus(other);
  // Attaching a thread is enough to change the procedure of the focused window, though that window
  // has no context.
  std::thread([&] { driver().AttachThread(); }).join();
  EXPECT_EQ(GetWindowLongPtrA(other, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(DefWindowProcA));

  wglDeleteContext(context());
  EXPECT_EQ(GetWindowLongPtrA(window(), GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(DefWindowProcA));
}

TEST_F(LoadTest, AnyOneFailureOnTheWayToAFrameIsSurvived) {
  for (sim::Call kind : {sim::Call::kAllocation, sim::Call::kEscape, sim::Call::kDirectDraw, sim::Call::kSystem}) {
    // n moves the failure one call further each round. The loop ends when a whole round injects
    // none, as n is then beyond the last call of that kind, so no count has to be kept up to date
    // here.
    for (int n = 1;; ++n) {
      SCOPED_TRACE(testing::Message() << "call " << n << " of kind " << static_cast<int>(kind));
      Boot({.display = {320, 240, 16}});
      const HDC dc = NewDc({5, 5, 32, 32});
      faults().Fail(kind, n);
      HGLRC context = wglCreateContext(dc);
      if (context && wglMakeCurrent(dc, context)) DrawFrame();
      if (faults().Injected() == 0) break;

      // Whatever has failed, a second try works.
      faults().Clear();
      wglMakeCurrent(nullptr, nullptr);
      // A context that was created before the failure is kept and has to work. Only a missing one
      // is created again.
      if (!context) context = wglCreateContext(dc);
      ASSERT_TRUE(wglMakeCurrent(dc, context));
      UsePixelSpace(32, 32);
      DrawFrame();
      // Only the second frame is checked; the first may be incomplete, but must not crash.
      EXPECT_TRUE(ShowsFrame(Swap({WindowFromDC(dc), dc})));
    }
  }
}

}  // namespace
