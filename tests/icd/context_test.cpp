// Creating, binding, releasing and deleting contexts through the exports.
#include "tests/icd/icd_test.h"

namespace {

using ContextTest = IcdTest;

sim::Rect ViewportOf(const qm::DispatchTable& table) {
  // The query goes through the table that the driver returned. The zeros make a call that writes
  // nothing give an empty rectangle.
  GLint values[4] = {};
  table.glGetIntegerv(GL_VIEWPORT, values);
  return {values[0], values[1], values[2], values[3]};
}

TEST_F(ContextTest, HandlesCountUpAndAFailedCreationUsesOne) {
  Boot();
  const HDC dc = NewDc();
  EXPECT_EQ(driver().CreateLayerContext(dc, 1), 0u);
  EXPECT_EQ(driver().CreateContext(machine().Dc(machine().Cover({0, 0, 5, 5}))), 0u) << "no pixel format";
  // Still handle 1: the layer plane and the missing pixel format were turned down without using up
  // a number.
  EXPECT_EQ(driver().CreateContext(dc), 1u);

  const sim::Census before = machine().TakeCensus();
  for (EscapeCode code :
       {EscapeCode::kAcquireLockPage, EscapeCode::kCreateHwContext, EscapeCode::kAllocCommandBuffer}) {
    faults().RefuseEscape(code, 1);
    EXPECT_EQ(driver().CreateContext(dc), 0u);
    // Whatever a creation had acquired before the refused step must be given back.
    EXPECT_EQ(machine().TakeCensus(), before);
  }
  faults().RefuseEscape(EscapeCode::kAllocCommandBuffer, 3, qm::kEscapeBusy);
  // The three failed creations used 2, 3 and 4. Three busy answers, unlike a refusal, do not make
  // this one fail.
  EXPECT_EQ(driver().CreateContext(dc), 5u);

  // Zero is no handle, 2 went to a failed creation, and 99 was not handed out.
  for (uint32_t bad : {0u, 2u, 99u}) {
    EXPECT_FALSE(driver().DeleteContext(bad));
    EXPECT_FALSE(driver().ShareLists(1, bad));
    EXPECT_FALSE(driver().ShareLists(bad, 1));
  }
  EXPECT_TRUE(driver().ShareLists(1, 5));
  EXPECT_FALSE(driver().CopyContext(1, 5, GL_ALL_ATTRIB_BITS));
  EXPECT_TRUE(driver().DeleteContext(1));
  EXPECT_TRUE(driver().DeleteContext(5));
}

TEST_F(ContextTest, VersionAndLayerPlaneAnswers) {
  Boot();
  const HDC windowDc = NewDc();
  const HDC memoryDc = machine().MemoryDc(8, 8);
  EXPECT_TRUE(driver().ValidateVersion(1));
  EXPECT_FALSE(driver().ValidateVersion(2));
  // The pointers are null in these calls, so the answers must come without writing through them.
  EXPECT_TRUE(driver().DescribeLayerPlane(windowDc, 1, 1, 0, nullptr));
  EXPECT_EQ(driver().GetLayerPaletteEntries(windowDc, 1, 0, 1, nullptr), 1);
  EXPECT_TRUE(driver().RealizeLayerPalette(windowDc, 1, true));
  EXPECT_FALSE(driver().RealizeLayerPalette(memoryDc, 1, true));
  EXPECT_EQ(driver().SetLayerPaletteEntries(windowDc, 1, 0, 1, nullptr), 0);
}

TEST_F(ContextTest, AFailedBindCanBeTriedAgain) {
  Boot();
  const HDC dc = NewDc();
  const uint32_t handle = driver().CreateContext(dc);
  // Two refusals cover the two binds that follow, and the third bind finds the way clear with the
  // same handle.
  faults().RefuseEscape(EscapeCode::kGetSharedInfo, 2);
  EXPECT_EQ(driver().SetContext(dc, handle), nullptr);
  EXPECT_EQ(driver().SetContext(dc, handle), nullptr);
  // Extension functions are found only while a context is bound, and the failed binds left none.
  EXPECT_EQ(driver().GetProcAddress("glActiveTextureARB"), nullptr);
  EXPECT_TRUE(driver().ReleaseContext(handle));

  const qm::DispatchTable* table = driver().SetContext(dc, handle);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->count, 336u);
  EXPECT_STREQ(reinterpret_cast<const char*>(table->glGetString(GL_RENDERER)), "Quillmarsh");
  EXPECT_EQ(ViewportOf(*table), (sim::Rect{0, 0, 200, 100}));
  EXPECT_NE(driver().GetProcAddress("glActiveTextureARB"), nullptr);
  // Names are matched with their case.
  EXPECT_EQ(driver().GetProcAddress("glactivetexturearb"), nullptr);
  EXPECT_TRUE(driver().DeleteContext(handle)) << "even while it is bound";
  EXPECT_EQ(driver().GetProcAddress("glActiveTextureARB"), nullptr);
}

TEST_F(ContextTest, ABadBindLeavesTheCurrentContextAlone) {
  Open(WindowAt());
  const uint32_t handle = 1;
  const HDC otherFormat = NewDc({300, 200, 64, 64}, {.doubleBuffer = false});
  EXPECT_EQ(driver().SetContext(dc(), 99), nullptr);
  EXPECT_EQ(driver().SetContext(nullptr, handle), nullptr);
  EXPECT_EQ(driver().SetContext(machine().MemoryDc(8, 8, kDepth16), handle), nullptr);
  EXPECT_EQ(driver().SetContext(otherFormat, handle), nullptr);
  // A bind that fails must not leave its window with a replaced window procedure.
  EXPECT_TRUE(machine().HasOwnProcedure(WindowFromDC(otherFormat)));
  EXPECT_TRUE(Draws());
}

TEST_F(ContextTest, HandleZeroSilencesTheTableUntilTheNextBind) {
  Open(WindowAt());
  // A table still comes back for handle 0, but its calls do nothing, so the string is null.
  EXPECT_EQ(driver().SetContext(dc(), 0)->glGetString(GL_VENDOR), nullptr);
  EXPECT_NE(driver().SetContext(dc(), 1)->glGetString(GL_VENDOR), nullptr);
}

TEST_F(ContextTest, ABindDropsTheEarlierBinding) {
  Boot();
  const HDC firstDc = NewDc();
  const HDC secondDc = NewDc({300, 200, 64, 32});
  const uint32_t first = driver().CreateContext(firstDc);
  const uint32_t second = driver().CreateContext(secondDc);
  const qm::DispatchTable* table = driver().SetContext(firstDc, first);

  GLuint hits[4];
  table->glSelectBuffer(4, hits);
  // Selection mode, like an open glBegin further down, keeps the context from being released. The
  // bind of the second context fails for the same reason, as it has to release the first.
  table->glRenderMode(GL_SELECT);
  EXPECT_FALSE(driver().ReleaseContext(first));
  EXPECT_EQ(driver().SetContext(secondDc, second), nullptr);
  table->glRenderMode(GL_RENDER);
  table->glBegin(GL_POINTS);
  EXPECT_FALSE(driver().ReleaseContext(first));
  table->glEnd();

  // The first context was not released by hand. This bind does it, and the viewport that it
  // reports is the size of the second window.
  EXPECT_EQ(ViewportOf(*driver().SetContext(secondDc, second)), (sim::Rect{0, 0, 64, 32}));
  EXPECT_TRUE(driver().DeleteContext(first));
  EXPECT_TRUE(machine().HasOwnProcedure(WindowFromDC(firstDc)));
  EXPECT_TRUE(driver().ReleaseContext(99)) << "the handle does not matter";
  EXPECT_TRUE(driver().DeleteContext(second));
}

TEST_F(ContextTest, OnlyAnotherWindowResetsViewportAndScissor) {
  Open(WindowAt());
  glViewport(1, 2, 3, 4);
  glScissor(5, 6, 7, 8);
  // Unbinding and binding the same window again must leave both rectangles as the program set
  // them.
  wglMakeCurrent(nullptr, nullptr);
  wglMakeCurrent(dc(), context());
  EXPECT_EQ(GetRect(GL_VIEWPORT), (sim::Rect{1, 2, 3, 4}));
  EXPECT_EQ(GetRect(GL_SCISSOR_BOX), (sim::Rect{5, 6, 7, 8}));

  // The reset is not recorded in the list that is open.
  const HDC other = NewDc({300, 200, 64, 32}, kDepth16);
  glNewList(1, GL_COMPILE);
  ASSERT_TRUE(wglMakeCurrent(other, context()));
  // GL_COMPILE only records, so this frame appears when the list is called. The rectangles read
  // before that call already have the new size, which shows that the bind reset them directly.
  DrawFrame();
  glEndList();
  EXPECT_EQ(GetRect(GL_VIEWPORT), (sim::Rect{0, 0, 64, 32}));
  EXPECT_EQ(GetRect(GL_SCISSOR_BOX), (sim::Rect{0, 0, 64, 32}));

  UsePixelSpace(64, 32);
  glCallList(1);
  EXPECT_TRUE(ShowsFrame(Swap({WindowFromDC(other), other})));

  // The window of the last bind is the one that counts from then on, and the one that the deletion gives back.
  glViewport(1, 2, 3, 4);
  wglMakeCurrent(nullptr, nullptr);
  ASSERT_TRUE(wglMakeCurrent(other, context()));
  EXPECT_EQ(GetRect(GL_VIEWPORT), (sim::Rect{1, 2, 3, 4}));
  wglMakeCurrent(nullptr, nullptr);
  EXPECT_TRUE(wglDeleteContext(context()));
  EXPECT_TRUE(machine().HasOwnProcedure(WindowFromDC(other)));
}

TEST_F(ContextTest, AFailedBindToAnotherWindowDoesNotCountAsOne) {
  Open(WindowAt());
  const HDC other = NewDc({300, 200, 64, 32}, kDepth16);
  // Only the first attempt fails. If it were remembered as a bind to the new window, the second
  // would find no change of window and keep the old viewport.
  faults().Refuse("CreateDIBSection", 1);
  EXPECT_FALSE(wglMakeCurrent(other, context()));
  ASSERT_TRUE(wglMakeCurrent(other, context()));
  EXPECT_EQ(GetRect(GL_VIEWPORT), (sim::Rect{0, 0, 64, 32}));
}

TEST_F(ContextTest, AReleaseSubmitsQueuedDrawing) {
  Open(WindowAt());
  glDrawBuffer(GL_FRONT);
  DrawRect(kSquare);
  // Neither a flush nor a swap comes before the release, so the release itself has to send the
  // square to the screen.
  wglMakeCurrent(nullptr, nullptr);
  EXPECT_TRUE(ShowsRect(machine().Screen(), {47, 101, 10, 10}, kRed));

  AddWindow(WindowAt({300, 200, 64, 64}));
  wglMakeCurrent(dc(), context());
  ClearTo(kGreen);
  EXPECT_TRUE(ShowsRect(Screen(), kClient, kGreen));
}

TEST_F(ContextTest, TheFirstValidationClearsWithTheValuesOfThatMoment) {
  Open(WindowAt());
  // Nothing has been drawn yet, so the buffers are still to be cleared. The first draw must do
  // that with this blue, and must clear depth too, or the depth test could reject the square.
  glClearColor(0, 0, 1, 0);
  glEnable(GL_DEPTH_TEST);
  DrawRect(kSquare);
  EXPECT_TRUE(ShowsFrame(Present()));
}

TEST_F(ContextTest, TwoContextsShareAWindowsBuffers) {
  Open(WindowAt());
  ClearTo(kBlack);
  const HGLRC second = wglCreateContext(dc());
  wglMakeCurrent(dc(), second);
  ClearTo(kBlue);

  // The first finds the buffers as the second has resized and filled them.
  machine().MoveWindow(window(), {37, 21, 300, 200});
  ClearTo(kBlue);
  for (Path path : kPaths) {
    wglMakeCurrent(dc(), context());
    // The first context did not take part in the resize, so its own viewport and projection have
    // to be set to the new size.
    UsePixelSpace(300, 200);
    UsePath(path);
    DrawRect({250, 150, 20, 20});
    EXPECT_TRUE(ShowsRect(Present(), {250, 150, 20, 20}, kRed, kBlue)) << path;
    wglMakeCurrent(dc(), second);
    // Clears the first context's square away, so that the next path starts from plain blue.
    ClearTo(kBlue);
  }
}

TEST_F(ContextTest, ARefusedAttachDropsDrawingUntilTheNextOne) {
  Open(WindowAt());
  wglMakeCurrent(nullptr, nullptr);
  faults().RefuseEscape(EscapeCode::kAttachDrawable, 1);
  // The bind succeeds although the attach was refused. Drawing is then accepted and dropped, which
  // shows in the unchanged number of submissions.
  ASSERT_TRUE(wglMakeCurrent(dc(), context()));
  const int submissions = machine().Escapes(EscapeCode::kSubmit);
  DrawFrame();
  glFlush();
  EXPECT_EQ(machine().Escapes(EscapeCode::kSubmit), submissions);

  // Unbinding first makes the next bind attach again, this time without a refusal.
  wglMakeCurrent(nullptr, nullptr);
  wglMakeCurrent(dc(), context());
  EXPECT_TRUE(Draws());
}

}  // namespace
