/*
 * Packs requests to the kernel display driver into structs, passes them through ExtEscape on a
 * device context and unpacks the answers, for the most part into DeviceState. Send makes the raw
 * call and Ask turns its result into an optional; functions that compare the exact result or read
 * a status word call Send themselves. Addresses cross as 32-bit wire values, converted by
 * ToWireAddress and FromWireAddress. Order matters: heapBase from EscGetSharedInfo is the base for
 * first-heap blocks, and EscAllocCommandBuffer sends the driver record and hardware context that
 * earlier requests stored, then sets up the range that EscSubmitCommands sends.
 */
#include "icd/escape.h"

#include "core/context.h"
#include "icd/command_buffer.h"
#include "os/win32.h"
#include "wire/escape.h"
#include "wire/lock_page.h"

namespace qm {
namespace {

// IcdMutex guards both.
SharedHwInfo sharedInfo;
// Counts the contexts whose hasSharedInfo is set. When it falls to zero sharedInfo is cleared, and
// the next EscGetSharedInfo asks the driver again.
uint32_t sharedInfoUsers;

// A device context for the length of one request.
class EscapeDc {
 public:
  static EscapeDc OfScreen(GLContext& ctx) { return {ctx.services, nullptr}; }
  static EscapeDc OfWindow(GLContext& ctx) { return {ctx.services, ctx.services.getWindow(ctx.services.icdContext)}; }

  ~EscapeDc() {
    if (dc_) services_.releaseDC(window_, dc_);
  }
  EscapeDc(const EscapeDc&) = delete;
  EscapeDc& operator=(const EscapeDc&) = delete;

  // A temporary EscapeDc passed to Send or Ask lives until the end of the full expression, so the
  // handle stays valid during the escape and is released straight after it.
  operator HDC() const { return dc_; }  // NOLINT(google-explicit-constructor)

 private:
  EscapeDc(const OsServices& services, HWND window)
      : services_(services), window_(window), dc_(services.getDC(window)) {
    if (dc_ || !window) return;
    // The window gave no device context, so the screen's is used instead. Clearing window_ makes
    // the destructor release with the same null window that the second getDC call was given.
    window_ = nullptr;
    dc_ = services.getDC(nullptr);
  }

  const OsServices& services_;
  HWND window_;
  HDC dc_;
};

// Returns ExtEscape's own result: positive for success, zero when the escape is not supported,
// negative for an error. A null device context also gives 0, so callers need no separate test for
// it.
template <class Request>
int Send(HDC dc, const Request& request, typename Request::Answer* answer = nullptr) {
  if (!dc) return 0;
  return ExtEscape(dc, kDriverEscape, sizeof request, reinterpret_cast<LPCSTR>(&request), answer ? sizeof *answer : 0,
                   reinterpret_cast<LPSTR>(answer));
}

template <class Request>
std::optional<typename Request::Answer> Ask(HDC dc, const Request& request) {
  // Zeroed first, so that a field which the driver leaves unwritten reads as 0.
  typename Request::Answer answer{};
  if (Send(dc, request, &answer) <= 0) return std::nullopt;
  return answer;
}

uint32_t WireWindow(GLContext& ctx) { return ToWireAddress(ctx.services.getWindow(ctx.services.icdContext)); }

uint32_t InHeap(uint32_t operation, VideoHeap heap) {
  return heap == VideoHeap::kSecond ? operation | video_op::kSecondHeap : operation;
}

}  // namespace

SharedInfoStatus EscGetSharedInfo(GLContext& ctx) {
  DeviceState& device = ctx.device;
  if (device.hasSharedInfo) return SharedInfoStatus::kOk;
  // Only the first user asks the driver; later contexts copy their pointers from sharedInfo. The
  // count rises after a successful answer, so a refusal leaves nothing to undo and a later call
  // may try again.
  if (sharedInfoUsers == 0) {
    const auto answer = Ask(EscapeDc::OfScreen(ctx), GetSharedInfoRequest{});
    if (!answer) return SharedInfoStatus::kRefused;
    sharedInfo = *answer;
  }
  ++sharedInfoUsers;
  device.hasSharedInfo = true;
  device.registers = FromWireAddress<volatile uint32_t>(sharedInfo.registers);
  device.heapBase = FromWireAddress<uint8_t>(sharedInfo.heapBase);
  device.aperture = FromWireAddress<uint8_t>(sharedInfo.aperture);
  return SharedInfoStatus::kOk;
}

void EscReleaseSharedInfo(GLContext& ctx) {
  if (!ctx.device.hasSharedInfo) return;
  ctx.device.hasSharedInfo = false;
  // With two contexts holding references, the first release takes the count from 2 to 1 and stops
  // here. The second takes it to 0, tells the driver and clears the copy.
  if (--sharedInfoUsers > 0) return;
  Send(EscapeDc::OfScreen(ctx), ReleaseSharedInfoRequest{.sharedInfo = ToWireAddress(&sharedInfo)});
  sharedInfo = {};
}

bool EscAcquireLockPage(GLContext& ctx) {
  const auto grant = Ask(EscapeDc::OfScreen(ctx), AcquireLockPageRequest{.window = WireWindow(ctx)});
  if (!grant) return false;
  ctx.device.lockPage = FromWireAddress<SharedLockPage>(grant->lockPage);
  ctx.device.driverRecord = FromWireAddress<DriverRecord>(grant->driverRecord);
  ctx.device.lockPageToken = grant->token;
  return true;
}

void EscReleaseLockPage(GLContext& ctx) {
  DeviceState& device = ctx.device;
  if (!device.lockPage) return;
  // The driver gets back the same three values that it granted. The fields are cleared whatever it
  // answers, so a second call returns at the null lockPage test.
  const LockPageGrant grant{ToWireAddress(device.lockPage), ToWireAddress(device.driverRecord), device.lockPageToken};
  Send(EscapeDc::OfScreen(ctx), ReleaseLockPageRequest{.grant = grant});
  device.lockPage = nullptr;
  device.driverRecord = nullptr;
  device.lockPageToken = 0;
}

bool EscCreateHwContext(GLContext& ctx) {
  const auto answer = Ask(EscapeDc::OfScreen(ctx), CreateHwContextRequest{});
  if (answer) ctx.device.hwContext = answer->hwContext;
  return ctx.device.hasHwContext = answer.has_value();
}

// Takes plain values instead of a GLContext, so it can be called when the context itself has
// already been destroyed.
bool EscDestroyHwContext(HDC hdc, uint32_t hwContext) {
  return Send(hdc, DestroyHwContextRequest{.hwContext = hwContext}) > 0;
}

bool EscAllocCommandBuffer(GLContext& ctx) {
  const AllocCommandBufferRequest request{.driverRecord = ToWireAddress(ctx.device.driverRecord),
                                          .hwContext = ctx.device.hwContext};
  // One device context serves all the retries. The loop yields its time slice and asks again for
  // as long as the driver reports busy, with no limit on the attempts.
  const EscapeDc dc = EscapeDc::OfScreen(ctx);
  AllocCommandBufferRequest::Answer answer{};
  int result;
  while ((result = Send(dc, request, &answer)) == kEscapeBusy) Sleep(0);
  if (result != kEscapeDone) return false;

  uint32_t* start = FromWireAddress<uint32_t>(answer.start);
  // The answer counts bytes but the pointers step in words: 4096 bytes put `end` 1024 words after
  // `start`. Setting `write` to `start` marks the buffer as empty.
  ctx.device.commands = {.start = start, .write = start, .end = start + answer.bytes / sizeof(uint32_t)};
  return true;
}

// The word count is the distance from `start` to `write`. device.commands is left as it was, so
// the caller has to move it to the returned address before queuing more. Null means that the
// driver did not report the request as done.
uint32_t* EscSubmitCommands(GLContext& ctx) {
  const DeviceState& device = ctx.device;
  const SubmitRequest request{.wordCount = static_cast<uint32_t>(device.commands.write - device.commands.start),
                              .start = ToWireAddress(device.commands.start),
                              .driverRecord = ToWireAddress(device.driverRecord),
                              .hwContext = device.hwContext};
  SubmitRequest::Answer answer{};
  if (Send(EscapeDc::OfWindow(ctx), request, &answer) != kEscapeDone) return nullptr;
  return FromWireAddress<uint32_t>(answer.nextStart);
}

void EscWaitIdle(GLContext& ctx) { Send(EscapeDc::OfWindow(ctx), WaitIdleRequest{}); }

bool DevAttachDrawable(GLContext& ctx) {
  DeviceState& device = ctx.device;
  const auto answer =
      Ask(EscapeDc::OfWindow(ctx), AttachDrawableRequest{.window = WireWindow(ctx), .hwContext = device.hwContext});
  if (answer) {
    device.driverRecord = FromWireAddress<DriverRecord>(answer->driverRecord);
    ctx.access.mappedBuffers = {};  // the next access fills the record in
  }
  // The flag is written on each failure but on success only when the status was unbound before, so
  // repeated successful attaches skip it. The test has to precede the next line, which overwrites
  // the old status.
  if (!answer || !device.bindStatus) SetHardwareBoundFlag(answer.has_value());
  return device.bindStatus = answer.has_value();
}

uint32_t EscQueryHwInfo(GLContext& ctx) {
  const auto answer = Ask(EscapeDc::OfScreen(ctx), QueryHwInfoRequest{});
  return answer ? answer->words[0] : 0;
}

std::optional<uint32_t> EscQueryTwoValues(GLContext& ctx) {
  const auto answer = Ask(EscapeDc::OfScreen(ctx), QueryTwoValuesRequest{});
  return answer ? std::optional(answer->videoMemoryBytes) : std::nullopt;
}

std::optional<bool> EscQueryHwActive(GLContext& ctx, HDC hdc) {
  // The wire field says inactive, so 0 becomes true. An empty result means that the question went
  // unanswered, which differs from false.
  const auto answer = Ask(hdc, QueryHwActiveRequest{.hwContext = ctx.device.hwContext});
  return answer ? std::optional(answer->inactive == 0) : std::nullopt;
}

bool EscVideoMemoryOp(GLContext& ctx, VideoMemoryCall& call) {
  const VideoMemoryRequest request{.a = call.a,
                                   .b = call.b,
                                   .operation = call.operation,
                                   .handle = call.handle,
                                   .hwContext = call.hwContext != 0 ? call.hwContext : ctx.device.hwContext,
                                   .fullScreen = call.fullScreen};
  // A negative result counts as an answer, though none may have been written.
  constexpr auto kUnanswered = static_cast<uint32_t>(E_INVALIDARG);
  // The status is preset to kUnanswered, so if the driver returns a negative result without
  // writing an answer, the test below still sees the preset and reports failure.
  VideoMemoryRequest::Answer answer{kUnanswered, 0, 0, 0};
  if (Send(EscapeDc::OfWindow(ctx), request, &answer) == 0 || answer.status == kUnanswered) return false;

  // `value` on the wire has two meanings. For operations that answer a handle it is the handle,
  // and `a` and `b` are copied back only when that is not 0; otherwise the caller's sizes stay as
  // they were.
  if (!video_op::AnswersHandle(call.operation)) {
    call.value = answer.value;
  } else if (call.handle = answer.value; call.handle != 0) {
    call.a = answer.a;
    call.b = answer.b;
  }
  return answer.status == 0;
}

// Takes two requests: one reserves the block, the other asks where it is. `size` and `count` are
// updated once the first succeeds, even if the second then fails and the block is freed again.
uint8_t* EscAllocVideoMemory(GLContext& ctx, VideoHeap heap, uint32_t& size, uint32_t& count, uint32_t& handle) {
  VideoMemoryCall call{.operation = InHeap(video_op::kAllocBlock, heap), .a = size, .b = count};
  handle = 0;
  if (!EscVideoMemoryOp(ctx, call)) return nullptr;
  size = call.a;
  count = call.b;
  handle = call.handle;

  call.operation = InHeap(video_op::kQueryOffset, heap);
  if (!EscVideoMemoryOp(ctx, call) || call.value == 0) {
    EscFreeVideoMemory(ctx, heap, handle);
    return nullptr;
  }
  // The first heap answers with an offset from heapBase, the second with an address in the
  // process. An answer of 0 was already treated as failure above, for both heaps.
  return heap == VideoHeap::kFirst ? ctx.device.heapBase + call.value : FromWireAddress<uint8_t>(call.value);
}

void EscFreeVideoMemory(GLContext& ctx, VideoHeap heap, uint32_t& handle) {
  VideoMemoryCall call{.operation = InHeap(video_op::kFreeBlock, heap), .handle = handle};
  static_cast<void>(EscVideoMemoryOp(ctx, call));
  // On an answered request this is the handle that the driver returned; on an unanswered one it is
  // the old handle, unchanged.
  handle = call.handle;
}

uint32_t EscQueryVideoMemory(GLContext& ctx, uint32_t handle) {
  VideoMemoryCall call{.operation = video_op::kQueryChipAddress, .handle = handle};
  return EscVideoMemoryOp(ctx, call) ? call.value : 0;
}

}  // namespace qm
