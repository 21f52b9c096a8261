// The machine is the judge of every other test. These play the driver by hand, and check that it judges.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "os/ddraw.h"
#include "sim/handle.h"
#include "sim/machine.h"
#include "sim/misuse.h"
#include "sim/runtime/gl.h"
#include "tests/support/images.h"
#include "wire/aperture.h"
#include "wire/escape.h"
#include "wire/lock_page.h"
#include "wire/packets.h"

namespace {

using namespace qm;

// The misuse handler below captures nothing, so it collects its messages in this variable.
std::string complaints;

// What the machine complains of while `act` runs.
std::string ComplaintsAbout(const std::function<void()>& act) {
  // Starting empty keeps the messages of an earlier call out of the answer. Calls must not be
  // nested, since the inner one would clear what the outer one has gathered.
  complaints.clear();
  const sim::MisuseHandler previous = sim::SetMisuseHandler([](const std::string& message) { complaints += message; });
  act();
  sim::SetMisuseHandler(previous);
  return complaints;
}

class MachineTest : public testing::Test {
 protected:
  // The request goes out through whatever dc_ holds at that moment, so a test can speak for
  // another window by replacing dc_.
  template <class Request>
  int Escape(const Request& request, void* answer, int answerBytes) {
    return ExtEscape(dc_, kDriverEscape, sizeof request, reinterpret_cast<const char*>(&request), answerBytes,
                     static_cast<char*>(answer));
  }

  template <class Request>
  typename Request::Answer Ask(const Request& request) {
    // The answer starts zeroed, so a refused request reads as zeros. The fault test relies on this
    // when it expects the handle 0 from a failed allocation.
    typename Request::Answer answer{};
    // An empty struct still has a size of 1 in C++. A request without an answer must pass 0 bytes,
    // as the machine checks the sizes of both blocks.
    Escape(request, &answer, std::is_empty_v<decltype(answer)> ? 0 : sizeof answer);
    return answer;
  }

  // Goes through the driver's own steps: find the driver record, create a context, get a command
  // buffer, copy the words in and submit them. Each call makes a new context, and the words must
  // fit the buffer. It does not wait for the chip, so a caller that needs the result sends a
  // WaitIdleRequest afterwards.
  void Submit(std::span<const uint32_t> words) {
    const uint32_t record = Ask(AcquireLockPageRequest{}).driverRecord;
    const uint32_t context = Ask(CreateHwContextRequest{}).hwContext;
    const uint32_t start = Ask(AllocCommandBufferRequest{.driverRecord = record, .hwContext = context}).start;
    std::ranges::copy(words, FromWireAddress<uint32_t>(start));
    Ask(SubmitRequest{.wordCount = static_cast<uint32_t>(words.size()),
                      .start = start,
                      .driverRecord = record,
                      .hwContext = context});
  }

  VideoMemoryRequest::Answer AllocateDepth() {
    return Ask(VideoMemoryRequest{.a = 10, .b = 10, .operation = video_op::kAllocSurface | video_op::SurfaceBits(16)});
  }

  IDirectDraw* DirectDraw() {
    // A failed creation leaves the pointer null, so the next call tries again. A released object
    // is not forgotten here, and the pointer then no longer refers to a live one.
    if (!directDraw_) DirectDrawCreate(nullptr, &directDraw_, nullptr);
    return directDraw_;
  }

  HRESULT CreatePrimary(IDirectDrawSurface** surface) {
    DDSURFACEDESC description{.dwSize = sizeof description, .dwFlags = DDSD_CAPS, .ddsCaps = {DDSCAPS_PRIMARYSURFACE}};
    return DirectDraw()->CreateSurface(&description, surface, nullptr);
  }

  // The order of these members matters, because the window and its device context are made from
  // the machine. No driver is loaded, as the tests send its requests themselves.
  sim::Machine machine_{{.display = {320, 200, 32}, .loadDriver = false}};
  // The window hangs 10 pixels over the left edge. Of its 110 columns 100 are visible, from screen
  // column 0, which is where the widths of 100 below come from.
  HWND window_ = machine_.OpenWindow({{-10, 20, 110, 50}});
  HDC dc_ = machine_.Dc(window_);
  IDirectDraw* directDraw_ = nullptr;
};

TEST_F(MachineTest, SaysWhatWasMisused) {
  // Several cases borrow this array: as an answer block of 8 bytes where Submit needs another
  // size, and as an address that GlobalAlloc never gave out.
  uint32_t answer[8];
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"Submit has blocks of 32 and 8 bytes", [&] { Escape(SubmitRequest{}, answer, 8); }},
      {"malformed header 104", [&] { Escape(EscapeHeader{EscapeCode{104}}, nullptr, 0); }},
      {"malformed header 106, 0, 7",
       [&] {
         Escape(EscapeHeader{EscapeCode::kWaitIdle, {0, 7}}, nullptr, 0);
       }},
      {"context 5, which is not alive", [&] { Ask(SubmitRequest{.hwContext = 5}); }},
      {"released more often", [&] { Ask(ReleaseSharedInfoRequest{}); }},
      {"0x21 does not apply",
       [&] { Ask(VideoMemoryRequest{.operation = video_op::kFreeBlock, .handle = AllocateDepth().value}); }},
      {"chip: ",
       [&] {
         Submit(std::array{0x12345678u});
         // The bad word is noticed when the chip reaches it, not when it is submitted, so the
         // complaint needs this wait.
         Ask(WaitIdleRequest{});
       }},
      {"not a live block", [&] { GlobalFree(answer); }},
      {"does not hold", [&] { ReleaseMutex(CreateMutexA(nullptr, FALSE, nullptr)); }},
      {"GetDC did not give", [&] { ReleaseDC(window_, dc_); }},
      {"not a live object", [&] { DeleteObject(GetStockObject(WHITE_BRUSH)); }},
      {"was released",
       [&] {
         DirectDraw()->Release();
         // The fixture still holds the pointer after this second release, so no later case may use
         // DirectDraw().
         DirectDraw()->Release();
       }},
  };
  // Each case names just a part of the message, so the rest of its wording may change.
  for (const auto& [expected, act] : cases) EXPECT_PRED_FORMAT2(testing::IsSubstring, expected, ComplaintsAbout(act));
}

TEST_F(MachineTest, SaysWhatWasLeftAtUnload) {
  ASSERT_TRUE(machine_.LoadDriver());
  // A load and unload with nothing left behind must be silent, or the counts below would prove
  // little.
  EXPECT_EQ(ComplaintsAbout([&] { machine_.UnloadDriver(); }), "");

  ASSERT_TRUE(machine_.LoadDriver());
  // From here one thing of each kind is left behind on purpose: a memory block, a device context,
  // a depth block and a held lock.
  GlobalAlloc(GMEM_ZEROINIT, 8);
  GetDC(window_);
  AllocateDepth();
  machine_.LockPage().lockBits = kSurfaceLockBit;
  const std::string said = ComplaintsAbout([&] { machine_.UnloadDriver(); });
  EXPECT_PRED_FORMAT2(testing::IsSubstring, "1 memory blocks, 1 device contexts, 1 depth blocks", said);
  EXPECT_PRED_FORMAT2(testing::IsSubstring, "lock word at 2", said);
}

TEST_F(MachineTest, FailsTheChosenCallsButNeverARelease) {
  // Writes the fate of four allocations as text, with a plus for success and a minus for failure.
  const auto outcomes = [] {
    std::string pattern;
    for (int i = 0; i < 4; ++i) pattern += GlobalAlloc(GMEM_ZEROINIT, 1) ? '+' : '-';
    return pattern;
  };
  machine_.faults().Fail(sim::Call::kAllocation, 2);
  EXPECT_EQ(outcomes(), "+-++");
  // Counting starts afresh with each order. The third allocation from here and those after it
  // fail, though four have already been made.
  machine_.faults().Fail(sim::Call::kAllocation, 3, sim::Repeat::kFromThenOn);
  EXPECT_EQ(outcomes(), "++--");
  machine_.faults().Refuse("DirectDrawCreate", 1);
  EXPECT_EQ(DirectDraw(), nullptr);
  EXPECT_NE(DirectDraw(), nullptr);

  const uint32_t depth = AllocateDepth().value;
  // Each escape from now on is to fail, yet freeing the surface still goes through, while the
  // allocation after it is refused.
  machine_.faults().Fail(sim::Call::kEscape, 1, sim::Repeat::kFromThenOn);
  Ask(VideoMemoryRequest{.operation = video_op::kFreeSurface, .handle = depth});
  EXPECT_EQ(AllocateDepth().value, 0u);
  EXPECT_EQ(machine_.TakeCensus().depthBlocks, 0);
  // The five are one single allocation, two from the repeated order, one DirectDrawCreate and one
  // escape. The release that went through is not counted.
  EXPECT_EQ(machine_.faults().Injected(), 5);
}

TEST_F(MachineTest, TheChipRunsLateAndTheApertureFollowsItsRegister) {
  const SharedHwInfo shared = Ask(GetSharedInfoRequest{});
  const auto first = AllocateDepth(), second = AllocateDepth();
  // The request was for 10 by 10 pixels, and the block is larger. The pitch must come from this
  // answer: 128 pixels of 2 bytes make 256 bytes a row.
  EXPECT_EQ(first.a, 128u);
  EXPECT_EQ(first.b, 32u);
  const auto offsetOf = [&](const VideoMemoryRequest::Answer& block) {
    return TileWord{Ask(VideoMemoryRequest{.operation = video_op::kMapSurface, .handle = block.value}).value}.Offset();
  };
  // The pixel at (3, 2), as software drawing reaches it.
  const auto pixelOf = [&](const VideoMemoryRequest::Answer& block) -> volatile uint16_t& {
    // Each call points the one depth window at the given block and then addresses row 2, column 3
    // through it. A reference is therefore good only until the next call for another block.
    FromWireAddress<volatile uint32_t>(shared.registers)[ApertureRegister(kDepthWindow)] =
        TileWord::Describing(offsetOf(block), block.a * 2, 2).bits;
    return FromWireAddress<uint16_t>(shared.aperture + kDepthWindow * kApertureWindowBytes)[2 * kApertureRowPixels + 3];
  };

  Submit(FormatPacket(first.a * 2, 16));
  Submit(FillPacket(offsetOf(first), 16, first.a, 0x1234, {3, 2, 1, 1}));
  // The plus turns the volatile reference into a plain value for the comparison. The pixel is
  // still 0, because the submitted fill has not run yet.
  EXPECT_EQ(+pixelOf(first), 0);
  Ask(WaitIdleRequest{});
  EXPECT_EQ(+pixelOf(first), 0x1234);

  dc_ = machine_.Dc(machine_.OpenWindow({}));
  Ask(WaitIdleRequest{});
  EXPECT_EQ(+pixelOf(second), 0);
  // Both blocks are seen through the same address, so this write would destroy the 0x1234 of the
  // first block if the register did not decide which one is reached.
  pixelOf(second) = 0x5678;
  dc_ = machine_.Dc(window_);
  Ask(WaitIdleRequest{});
  EXPECT_EQ(+pixelOf(first), 0x1234);
}

// The driver may name a back buffer in system memory anywhere inside its block. A block that is gone is not read.
TEST_F(MachineTest, ASwapFindsItsBackBufferInsideABlock) {
  const uint32_t context = Ask(CreateHwContextRequest{}).hwContext;
  // This is a reference into the memory that the machine reads, so assigning to it below tells the
  // machine where the back buffer is.
  auto& record = *FromWireAddress<DriverRecord>(
      Ask(AttachDrawableRequest{.window = sim::NumberOf(window_), .hwContext = context}).driverRecord);
  constexpr int kWidth = 110, kHeight = 30, kSkipped = 36;
  auto* const block = static_cast<std::byte*>(GlobalAlloc(GMEM_ZEROINIT, kSkipped + kWidth * kHeight * 4));
  auto* const pixels = reinterpret_cast<uint32_t*>(block + kSkipped);
  std::fill_n(pixels, kWidth * kHeight, kRed);
  // Overwrites the first row of the red buffer, so a picture copied upside down would show green
  // at the bottom.
  std::fill_n(pixels, kWidth, kGreen);
  record = {.backPitch = kWidth * 4, .backAddress = ToWireAddress(pixels)};

  machine_.Cover({40, 30, 20, 10});

  ASSERT_TRUE(SwapBuffers(dc_));
  const sim::Image screen = machine_.Screen();
  EXPECT_EQ(screen.Bounds(kGreen), (sim::Rect{0, 20, 100, 1})) << "the top row comes first";
  EXPECT_EQ(screen.Bounds(kRed), (sim::Rect{0, 21, 100, kHeight - 1}));
  EXPECT_TRUE(ShowsRect(screen.Crop({0, 21, 100, kHeight - 1}), {40, 9, 20, 10}, kBlack, kRed)) << "the clip list";
  // The buffer has 30 rows and the window 50. Of 64000 screen pixels 3000 are covered by the copy,
  // and 200 of those stay black under the other window, which leaves 61200.
  EXPECT_EQ(screen.Count(kBlack), 320 * 200 - 100 * kHeight + 20 * 10) << "the copy ends with the buffer";

  machine_.FillScreen(0);
  // The record still names the freed block. The swap must succeed and copy nothing.
  GlobalFree(block);
  ASSERT_TRUE(SwapBuffers(dc_));
  EXPECT_EQ(machine_.Screen().Count(kBlack), 320 * 200);
}

TEST_F(MachineTest, TheFirstTouchOfAWindowLeavesTheX87RegistersAlone) {
  const SharedHwInfo shared = Ask(GetSharedInfoRequest{});
  const uint32_t mapped =
      Ask(VideoMemoryRequest{.operation = video_op::kMapSurface, .handle = AllocateDepth().value}).value;
  uint32_t* const registers = FromWireAddress<uint32_t>(shared.registers);
  // The mapped address gives the number of its own window, and that window's register is copied to
  // the depth window. The assembly below is then the first to touch the depth window.
  registers[ApertureRegister(kDepthWindow)] =
      registers[ApertureRegister((mapped - shared.aperture) >> kApertureWindowShift)];

  float first = 1.5f, second = 2.5f;
  // The values are loaded in one order and stored in the other, so they come back exchanged if
  // both registers survive the write between. Without the exchange, untouched variables would look
  // the same as a success. The memory clobber keeps the register write above in front of this
  // block.
  asm volatile("flds %0; flds %1; movb $1, (%2); fstps %0; fstps %1"
               : "+m"(first), "+m"(second)
               : "r"(FromWireAddress(shared.aperture + kDepthWindow * kApertureWindowBytes))
               : "memory");
  EXPECT_EQ(first, 2.5f);
  EXPECT_EQ(second, 1.5f);
}

TEST_F(MachineTest, AClipperKeepsBlitsInsideTheVisibleRegion) {
  IDirectDrawSurface* primary = nullptr;
  IDirectDrawClipper* clipper = nullptr;
  ASSERT_EQ(CreatePrimary(&primary), DD_OK);
  ASSERT_EQ(DirectDraw()->CreateClipper(0, &clipper, nullptr), DD_OK);
  RECT everywhere{-50, -50, 500, 500};
  DDBLTFX red{.dwSize = sizeof red, .dwFillColor = kRed};
  // Without a clipper a rectangle that leaves the surface is refused. With one, the same rectangle
  // is cut down to the visible part.
  EXPECT_EQ(primary->Blt(&everywhere, nullptr, nullptr, DDBLT_COLORFILL, &red), DDERR_INVALIDRECT);

  const auto listChanged = [&] {
    BOOL changed = FALSE;
    EXPECT_EQ(clipper->IsClipListChanged(&changed), DD_OK);
    return changed;
  };
  // Room for the header and eight rectangles, aligned so that it can be read as RGNDATA.
  alignas(RGNDATA) std::byte list[sizeof(RGNDATAHEADER) + 8 * sizeof(RECT)];
  auto& header = reinterpret_cast<RGNDATA*>(list)->rdh;
  DWORD size = sizeof list;

  clipper->SetHWnd(0, window_);
  EXPECT_TRUE(listChanged()) << "the list of a new window has not been read";
  primary->SetClipper(clipper);
  const HWND cover = machine_.Cover({40, 30, 20, 10});
  EXPECT_EQ(primary->Blt(&everywhere, nullptr, nullptr, DDBLT_COLORFILL, &red), DD_OK);
  const sim::Image screen = machine_.Screen();
  EXPECT_EQ(screen.Bounds(kRed), (sim::Rect{0, 20, 100, 50}));
  EXPECT_TRUE(ShowsRect(screen.Crop({0, 20, 100, 50}), {40, 10, 20, 10}, kBlack, kRed));

  ASSERT_EQ(clipper->GetClipList(nullptr, reinterpret_cast<RGNDATA*>(list), &size), DD_OK);
  // Reading the list is what clears the changed state, so the next change can be told apart.
  EXPECT_FALSE(listChanged());

  machine_.MoveWindow(cover, {0, 0, 320, 200});
  EXPECT_TRUE(listChanged());
  // The call above stored the size it used in this variable, so the full size has to be set again.
  size = sizeof list;
  ASSERT_EQ(clipper->GetClipList(nullptr, reinterpret_cast<RGNDATA*>(list), &size), DD_OK);
  EXPECT_EQ(size, sizeof(RGNDATAHEADER)) << "a covered window has a list without rectangles";
  EXPECT_EQ(header.nCount, 0u);
}

TEST_F(MachineTest, OnlyAModeChangeLosesSurfacesForGood) {
  IDirectDrawSurface *primary = nullptr, *another = nullptr;
  ASSERT_EQ(CreatePrimary(&primary), DD_OK);
  EXPECT_EQ(CreatePrimary(&another), DDERR_PRIMARYSURFACEALREADYEXISTS);

  machine_.LoseSurfaces();
  EXPECT_EQ(machine_.LockPage().owner, kOwnerLost);
  EXPECT_EQ(primary->IsLost(), DDERR_SURFACELOST);
  // After a plain loss the same surface can be restored. After the mode change below it cannot,
  // and it must be released before a new primary is made, because a second one beside it is
  // refused.
  EXPECT_EQ(primary->Restore(), DD_OK);
  EXPECT_EQ(primary->IsLost(), DD_OK);

  machine_.ChangeMode({400, 300, 16});
  EXPECT_EQ(machine_.Messages(window_), std::vector<uint32_t>{WM_DISPLAYCHANGE});
  EXPECT_EQ(primary->Restore(), DDERR_WRONGMODE);
  primary->Release();
  ASSERT_EQ(CreatePrimary(&primary), DD_OK);
  DDSURFACEDESC locked{.dwSize = sizeof locked};
  ASSERT_EQ(primary->Lock(nullptr, &locked, DDLOCK_WAIT, nullptr), DD_OK);
  // A row of 400 pixels takes 800 bytes, but the pitch is 896, so rows must be stepped by the
  // pitch and not by the width.
  EXPECT_EQ(locked.lPitch, 896);
}

}  // namespace
