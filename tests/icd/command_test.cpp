// What goes into the command buffer from the window layer, and when it is submitted.
#include <algorithm>

#include "os/cpu.h"
#include "tests/icd/icd_test.h"
#include "tests/support/packet_log.h"

namespace {

using CommandTest = IcdTest;
using Words = std::vector<uint32_t>;

// The `count` words that begin with the first `opening` in the stream.
Words From(const Words& stream, uint32_t opening, size_t count) {
  // If the opening word is missing the result is empty, and a count beyond the end is cut to what
  // is left. A count of 99 thus means everything up to the end of the stream.
  const auto first = std::ranges::find(stream, opening);
  return {first, first + std::min<ptrdiff_t>(count, stream.end() - first)};
}

TEST_F(CommandTest, TheFrontBufferIsAddressedByTheTileOfItsCorner) {
  // A row of the screen has 13 tiles of 64 pixels, so the corner lies in tile 2 x 13 + 2, at (2, 3).
  Open(WindowAt({130, 35, 200, 100}));
  ClearTo(kBlack);
  PacketLog log(machine());
  glDrawBuffer(GL_FRONT);
  // Rows count from the bottom here, so 90 to 100 touches the top edge of a window 100 pixels
  // high, and the rectangle starts in the window's corner.
  DrawRect({0, 90, 10, 10});
  EXPECT_EQ(From(log.Words(), 0x96020033, 3).at(2) & 0x803FFF7F, 28u << 8 | 13u);

  const sim::DrawPacket draw = log.All<sim::DrawPacket>().at(0);
  float left = 1000, top = 1000;
  for (uint32_t i = 0; i < draw.count; ++i) {
    left = std::min(left, draw.Vertex(i).x);
    top = std::min(top, draw.Vertex(i).y);
  }
  // Positions count from the corner of the tile, where the window starts at (2, 3), and reach the
  // chip half a pixel lower: 2 - 0.5 and 3 - 0.5.
  EXPECT_NEAR(left, 1.5f, 0.01f);
  EXPECT_NEAR(top, 2.5f, 0.01f);
}

TEST_F(CommandTest, ADepthFillOfAnotherPixelSizeSwitchesTheEngine) {
  Open({.bits = 16});
  ClearTo(kBlack);
  PacketLog log(machine());
  glScissor(3, 4, 20, 10);
  glEnable(GL_SCISSOR_TEST);
  glClear(GL_DEPTH_BUFFER_BIT);

  const sim::RectFillPacket fill = log.All<sim::RectFillPacket>().at(0);
  const uint32_t pitch = fill.target.pitch;
  // The format packet before the fill and the one after it differ only in their third word, so the
  // engine is put back as it was. The register write with 0x00FFFFFF is likewise undone with
  // 0xFFFFFFFF. The scissor's row 4 counts from the bottom and becomes 64 - 4 - 10 = 50 from the
  // top.
  EXPECT_EQ(From(log.Words(), 0x5CCC0C00, 22), (Words{0x5CCC0C00,
                                                      0,
                                                      0x11200000 | pitch * 4,
                                                      0,
                                                      0x000AFFE6,
                                                      0xFFF70001,  //
                                                      0x960100D7,
                                                      0x00FFFFFF,  //
                                                      0x4BCC8C00,
                                                      fill.target.destination,
                                                      0x11200000 | pitch,
                                                      0x00FFFFFF,
                                                      50 << 16 | 3,
                                                      10 << 16 | 20,
                                                      0x960100D7,
                                                      0xFFFFFFFF,  //
                                                      0x5CCC0C00,
                                                      0,
                                                      0x11100000 | pitch * 4,
                                                      0,
                                                      0x000AFFE6,
                                                      0xFFF70001}));
}

TEST_F(CommandTest, APlainDepthFillIsOnePacket) {
  Open();
  ClearTo(kBlack);
  PacketLog plain(machine());
  glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  // Six words up to the end of the log mean that nothing has to be put back after the fill.
  EXPECT_EQ(From(plain.Words(), 0x4BCC8C00, 99).size(), 6u) << plain.Dump();
}

TEST_F(CommandTest, OnlyASharedChipMakesEveryAccessSubmit) {
  Open();
  // Drawing and flushing first settles the state and empties the buffer, so that the counts below
  // start from nothing queued.
  DrawFrame();
  glFlush();
  const auto submissionsFor = [&](auto commands) {
    const int before = machine().Escapes(EscapeCode::kSubmit);
    commands();
    return machine().Escapes(EscapeCode::kSubmit) - before;
  };
  const auto draw = [] { DrawRect(kSquare); };
  // With an empty buffer glFinish submits nothing. The draw then only queues, and the next
  // glFinish sends it.
  EXPECT_EQ(submissionsFor(glFinish), 0);
  EXPECT_EQ(submissionsFor(draw), 0);
  EXPECT_EQ(submissionsFor(glFinish), 1);

  qm::AtomicStore(machine().LockPage().busy, 1);
  EXPECT_EQ(submissionsFor(draw), 1);
  // The busy word is cleared before the second context is made, so that each cause of sharing is
  // tested alone.
  qm::AtomicStore(machine().LockPage().busy, 0);
  wglCreateContext(dc());
  EXPECT_EQ(submissionsFor(draw), 1);
  EXPECT_EQ(machine().LockPage().lockBits, 0u);
}

TEST_F(CommandTest, RegistersLostWithASubmissionAreSentAgain) {
  Open();
  ClearTo(kBlue);
  DrawRect(kSquare);
  glFlush();

  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE);
  // White and the blending state are queued together and lost with the refused submission. The
  // green that follows must be added to the first red square, giving yellow. Plain green would
  // mean that the blending was not sent again, and white that the lost square was drawn after all.
  DrawRect(kSquare, kWhite);
  faults().RefuseEscape(EscapeCode::kSubmit, 1);
  glFlush();
  DrawRect(kSquare, kGreen);
  EXPECT_TRUE(ShowsRect(Present(), kSquare, kYellow, kBlue));
}

TEST_F(CommandTest, ALongRunSurvivesRefusedSubmissions) {
  Open();
  faults().RefuseEscape(EscapeCode::kSubmit, 3);
  glBegin(GL_TRIANGLE_STRIP);
  // All 3000 vertices belong to one primitive, so a submission can be refused between glBegin and
  // glEnd. The check is that drawing works afterwards, not what the strip looks like.
  for (int i = 0; i < 3000; ++i) glVertex2i(i % 64, i % 2);
  glEnd();
  EXPECT_TRUE(Draws());
}

TEST_F(CommandTest, AFlippingWindowDrainsTheChipWhenItIsReleased) {
  Scene scene = WindowAt({0, 0, 320, 240});
  // The display is made exactly as large as the window, which therefore covers it.
  scene.machine.display = {320, 240};
  Open(scene);
  PacketLog log(machine());
  wglMakeCurrent(nullptr, nullptr);
  // The comparison runs to the end of the log, so these six words must also be the last that the
  // release sends.
  EXPECT_EQ(From(log.Words(), 0xC0000000, 99), (Words{0xC0000000, 0xC0030000, 0x960100B1, 0, 0x960100AC, 0}));
}

}  // namespace
