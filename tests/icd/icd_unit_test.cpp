// The parts of the window layer whose results no application can see.
#include <gtest/gtest.h>

#include <cstring>

#include "icd/buffer_kinds.h"
#include "icd/drawable.h"
#include "icd/feature_flags.h"
#include "icd/memory.h"
#include "icd/pixel_formats.h"
#include "icd/process.h"
#include "icd/swap_hints.h"
#include "icd/visible_rects.h"
#include "sim/machine.h"
#include "wire/escape.h"

namespace qm {
namespace {

// Calls the inner functions of the window layer directly, on simulated machines that do not load
// the driver. After each test of the fixture TearDown expects an empty census, so a test has to
// free, release and detach whatever it took. The feature flag tests use no fixture: FeatureWord
// builds a machine for each word it reads and fills in the system version itself. The pixel format
// filter is tested without any machine, on plain descriptors.
class IcdUnitTest : public testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(machine_.TakeCensus(), sim::Census{}); }

  sim::Machine machine_{{.loadDriver = false}};
};

TEST_F(IcdUnitTest, ReallocationKeepsContentsAndDiffersOnlyOnFailure) {
  EXPECT_EQ(IcdCalloc(0, 16), nullptr);
  // The product wraps around: (SIZE_MAX / 2 + 2) * 2 comes out as 2. A multiplication without a
  // check would allocate two bytes and report success.
  EXPECT_EQ(IcdCalloc(SIZE_MAX / 2 + 2, 2), nullptr);

  auto* bytes = static_cast<char*>(IcdAlloc(100));
  std::memset(bytes, 7, 100);
  // Shrinking to 40 gives up the bytes from 40 on, and growing to 200 clears them. So byte 39 is
  // still 7 and byte 40 is 0, although it was 7 once.
  bytes = static_cast<char*>(IcdImpRealloc(IcdImpRealloc(bytes, 40), 200));
  EXPECT_EQ(bytes[39], 7);
  EXPECT_EQ(bytes[40], 0);

  machine_.faults().Fail(sim::Call::kAllocation, 1, sim::Repeat::kFromThenOn);
  EXPECT_EQ(IcdImpRealloc(bytes, 300), nullptr);
  EXPECT_EQ(bytes[0], 7);
  // On failure IcdImpRealloc leaves the old block to the caller, while IcdRealloc frees it. That
  // is why no IcdFree follows, and TearDown still finds nothing left.
  EXPECT_EQ(IcdRealloc(bytes, 300), nullptr);
}

TEST_F(IcdUnitTest, SwapHintsAreFlippedAndGrowByDoubling) {
  Drawable drawable;
  drawable.core.self = &drawable;
  drawable.height = 200;
  ASSERT_TRUE(SurfCreateSwapHints(drawable));
  for (int i = 0; i < 4; ++i) SurfAddClipRect(drawable.core, 10 + i, 20, 30, 40);
  // Four rectangles fill the list, so the fifth needs a larger one and is dropped when that
  // allocation fails. The sixth grows the list to 8 and is stored, which makes five entries.
  machine_.faults().Fail(sim::Call::kAllocation);
  SurfAddClipRect(drawable.core, 500, 0, 1, 1);
  SurfAddClipRect(drawable.core, 0, 190, 5, 5);

  EXPECT_EQ(drawable.swapRectCapacity, 8u);
  EXPECT_EQ(drawable.swapRects->rdh.nCount, 5u);
  // Flipped within height 200: y 20 with height 40 gives top 200 - 20 - 40 = 140 and bottom 180.
  EXPECT_EQ(FromWindowsRect(RectsOf(*drawable.swapRects)[0]), (Rect{10, 140, 40, 180}));
  // The right edge is 13 + 30 = 43 from the fourth rectangle, the top 200 - 190 - 5 = 5 from the
  // last. The dropped one would have pushed the right edge to 501.
  EXPECT_EQ(FromWindowsRect(drawable.swapRects->rdh.rcBound), (Rect{0, 5, 43, 180}));
  IcdFree(drawable.swapRects);
}

TEST_F(IcdUnitTest, DibSectionsHaveAlignedRowsAndOnlyGrow) {
  // Pitches for a width of 100, rounded up to 16 bytes: 1 bit needs 13 bytes and gets 16, 8 bits
  // need 100 and get 112. The second pass, at width 50, has to keep them.
  for (const auto& [bits, pitch] : {std::pair{1, 16}, {8, 112}, {16, 208}, {32, 400}}) {
    Drawable drawable;
    drawable.core.self = &drawable;
    BufferObject buffer;
    BufInitDib(buffer, bits);
    for (int width : {100, 50}) {
      drawable.width = drawable.height = width;
      ASSERT_EQ(buffer.ops.update(buffer, drawable.core, BufferBit::kDepth), UpdateResult::kReady);
      EXPECT_EQ(buffer.pitch, pitch);
    }
    buffer.ops.release(buffer, drawable.core, 0);
  }
}

TEST_F(IcdUnitTest, ADepthBlockIsResizedInPlace) {
  ASSERT_TRUE(IcdProcessAttach(nullptr));
  Drawable drawable;
  drawable.core.self = &drawable;
  BufferObject depth;
  BufInitDepth(depth, 24);
  for (const auto& [side, pitch] : {std::pair{1, 256}, {100, 768}}) {
    drawable.width = drawable.height = side;
    EXPECT_EQ(depth.ops.update(depth, drawable.core, BufferBit::kDepth), UpdateResult::kReady);
    EXPECT_EQ(depth.basePitch, pitch);
  }
  // One request for each update: the larger block was not preceded by a separate call to free the
  // smaller one.
  EXPECT_EQ(machine_.Escapes(EscapeCode::kVideoMemory), 2);
  depth.ops.release(depth, drawable.core, 0);
  IcdProcessDetach();
}

TEST_F(IcdUnitTest, OnlyFormatsOfTheDisplaysDepthAreListed) {
  machine_.OpenWindow({});  // the mode is read in exclusive mode, which needs a foreground window
  ASSERT_TRUE(IcdProcessAttach(nullptr));
  PIXELFORMATDESCRIPTOR formats[] = {{.cColorBits = 16}, {.cColorBits = 32}, {.cColorBits = 32}};
  const PIXELFORMATDESCRIPTOR* list[1] = {};
  // Two descriptors have 32 bits, but the list has room for one, and the result counts only what
  // was stored.
  EXPECT_EQ(PfdFilterByMode(formats, list), 1);
  EXPECT_EQ(list[0], &formats[1]);
  EXPECT_EQ(formats[1].cRedShift, 16);
  EXPECT_EQ(DevRefreshPixelFormats(&formats[0], 0), 0);
  IcdProcessDetach();
}

uint32_t FeatureWord(sim::MachineConfig config) {
  config.loadDriver = false;
  sim::Machine machine(config);
  // process is global and keeps its values between calls, so each call sets the version anew
  // before the flags are read.
  process.os = {config.system.platform, config.system.majorVersion, config.system.minorVersion};
  return ReadFeatureFlags().bits();
}

TEST(FeatureFlagsTest, TheProcessorAndTheSystemDecideTheTopBits) {
  EXPECT_EQ(FeatureWord({.cpu = sim::Cpu::kNoCpuid}), 0x00C0000Bu);
  EXPECT_EQ(FeatureWord({.cpu = sim::Cpu::kPentium2}), 0x20C0000Bu);
  EXPECT_EQ(FeatureWord({.cpu = sim::Cpu::kAthlon}), 0x40C0000Bu);
  EXPECT_EQ(FeatureWord({.system = sim::kWindows95}), 0x20C0000Bu);
  EXPECT_EQ(FeatureWord({.system = sim::kWindows98}), 0xA0C0000Bu);
  EXPECT_EQ(FeatureWord({.system = sim::kWindowsNt4}), 0xA0C0000Bu);
}

TEST(FeatureFlagsTest, EachOptionChangesItsOwnBits) {
  struct Case {
    const char* name;
    const char* text;
    uint32_t changed;
    // Both words compared are read with this processor. The 3DNow case needs another, since its
    // bit must be on before the option can turn it off.
    sim::Cpu cpu = sim::Cpu::kPentium3;
  };
  constexpr Case kCases[] = {
      {"TripleBuffer", "on", 0x4},
      {"TripleBuffer", "Off", 0},
      {"VerticalSync", "OFF", 0x1},
      {"BufferRegions", "Off", 0x800000},
      {"Dither", "Off", 0x2},
      {"Antialias", "On", 0x100000},
      {"Antialias", "Off", 0x200000},
      {"SSE", "Off", 0x80000000},
      {"TextureBits", "16", 0x80},
      {"TextureBits", "32", 0x100},
      {"TextureBits", "Auto", 0},
      {"TableFog", "On", 0x20},
      {"TableFog", "Off", 0x40},
      {"FastClear", "Off", 0x8},
      {"Multitexture", "Off", 0x1000},
      {"PageFlip", "Off", 0x400000},
      {"3DNow", "Off", 0x40000000, sim::Cpu::kAthlon},
  };
  for (const auto& [name, text, changed, cpu] : kCases) {
    const sim::RegistryValue value{"Software\\Korvane\\Quillmarsh\\OpenGL", name, text};
    // The exclusive or leaves just the bits that the option changed, whichever way: 0x4 is turned
    // on by TripleBuffer, 0x1 is turned off by VerticalSync.
    EXPECT_EQ(FeatureWord({.cpu = cpu, .registry = {value}}) ^ FeatureWord({.cpu = cpu}), changed) << name << text;
  }
}

TEST(PixelFormatFilterTest, DescriptorsAreFittedToTheDisplay) {
  constexpr DisplayFormat kDisplay{16, 0xF800, 0x07E0, 0x001F};
  struct Case {
    DWORD flags;
    BYTE colorBits, depthBits;
    bool accepted;
    DWORD flagsAfter;
  };
  constexpr Case kCases[] = {
      {0x9, 16, 16, true, 0x5},     // double-buffered: to windows only
      {0x5, 32, 16, false, 0x1},    // and only at the display's depth
      {0x188, 32, 16, true, 0x18},  // single-buffered: also for GDI
      {0x0, 8, 16, true, 0x190},    // with a palette
      {0x0, 16, 24, false, 0x4},
  };
  for (const Case& c : kCases) {
    PIXELFORMATDESCRIPTOR pfd{};
    pfd.dwFlags = c.flags;
    pfd.cColorBits = c.colorBits;
    pfd.cDepthBits = c.depthBits;
    EXPECT_EQ(PfdMatchesMode(pfd, kDisplay, true), c.accepted);
    // Checked for refused descriptors too, because the flags are rewritten either way: the second
    // case goes from 0x5 to 0x1.
    EXPECT_EQ(pfd.dwFlags, c.flagsAfter);
    if (!c.accepted || c.colorBits == 8) continue;
    // Taken from the display's masks, also for the accepted 32-bit descriptor: 0x07E0 has 6 bits
    // set, and 0xF800 starts at bit 11.
    EXPECT_EQ(pfd.cGreenBits, 6);
    EXPECT_EQ(pfd.cRedShift, 11);
  }
}

}  // namespace
}  // namespace qm
