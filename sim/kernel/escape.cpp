/*
 * Checks a raw escape call and turns it into a typed request for the kernel. ExtEscape looks at
 * the escape number and the header and finds the code in kRoutes. The route's Pass instantiation
 * then checks the exact sizes, copies the request in, lets a planned fault answer in its place,
 * calls Kernel::Serve and copies the answer out. Apart from a planned fault's own result, failure
 * returns 0 and success kEscapeDone. A new request needs a row in kRoutes to be reachable.
 */
#include "sim/kernel/escape.h"

#include <cstring>
#include <span>
#include <type_traits>

#include "os/win32.h"
#include "sim/misuse.h"
#include "sim/system.h"

namespace sim {
namespace {

using namespace qm;

// A request that only gives something back or waits is never made to fail.
template <class Request>
bool CanFail(const Request&) {
  return !std::is_same_v<typename Request::Answer, NoAnswer>;
}

// Frees share their Answer type with the other video-memory operations, so the operation code has
// to be tested. As a plain function this overload wins over the template.
bool CanFail(const VideoMemoryRequest& request) {
  return request.operation != video_op::kFreeSurface &&
         (request.operation & ~video_op::kSecondHeap) != video_op::kFreeBlock;
}

template <class Request>
int Pass(System& system, HDC dc, std::span<const char> input, std::span<char> output) {
  constexpr EscapeCode kCode = Request{}.header.code;
  // An empty struct still has size 1, so a request without an answer must come with zero bytes of
  // output.
  constexpr size_t kAnswerBytes = std::is_empty_v<typename Request::Answer> ? 0 : sizeof(typename Request::Answer);
  if (input.size() != sizeof(Request) || output.size() != kAnswerBytes) {
    ReportMisuse("escape %s has blocks of %zu and %zu bytes instead of %zu and %zu", EscapeName(kCode), input.size(),
                 output.size(), sizeof(Request), kAnswerBytes);
    return 0;
  }
  Request request;
  std::memcpy(&request, input.data(), sizeof request);
  // Counted before the device context and the faults are checked, so requests that then fail are
  // in the count.
  ++system.kernel.escapeCounts[kCode];

  // These two come on the device context of the last bind, whose window may be gone.
  constexpr bool kTakesStaleDc = kCode == EscapeCode::kDestroyHwContext || kCode == EscapeCode::kQueryHwActive;
  const auto* context = system.gdi.Find<DeviceContext>(dc);
  if (!context && !kTakesStaleDc) return 0;
  if (CanFail(request)) {
    // A planned result ends the call before Serve, so the kernel does not act on the request.
    if (const auto result = system.faults.Check(Call::kEscape, EscapeName(kCode))) return *result;
  }

  const auto answer = system.kernel.Serve(request, context ? context->window : nullptr);
  if (!answer) return 0;
  if constexpr (kAnswerBytes != 0) std::memcpy(output.data(), &*answer, kAnswerBytes);
  return kEscapeDone;
}

struct Route {
  EscapeCode code;
  const char* name;
  int (*pass)(System&, HDC, std::span<const char>, std::span<char>);
};

template <class Request>
constexpr Route RouteOf(const char* name) {
  return {Request{}.header.code, name, Pass<Request>};
}

constexpr Route kRoutes[] = {
    RouteOf<SubmitRequest>("Submit"),
    RouteOf<WaitIdleRequest>("WaitIdle"),
    RouteOf<VideoMemoryRequest>("VideoMemory"),
    RouteOf<GetSharedInfoRequest>("GetSharedInfo"),
    RouteOf<ReleaseSharedInfoRequest>("ReleaseSharedInfo"),
    RouteOf<AcquireLockPageRequest>("AcquireLockPage"),
    RouteOf<ReleaseLockPageRequest>("ReleaseLockPage"),
    RouteOf<CreateHwContextRequest>("CreateHwContext"),
    RouteOf<DestroyHwContextRequest>("DestroyHwContext"),
    RouteOf<AllocCommandBufferRequest>("AllocCommandBuffer"),
    RouteOf<AttachDrawableRequest>("AttachDrawable"),
    RouteOf<QueryHwInfoRequest>("QueryHwInfo"),
    RouteOf<QueryTwoValuesRequest>("QueryTwoValues"),
    RouteOf<QueryHwActiveRequest>("QueryHwActive"),
};

const Route* FindRoute(EscapeCode code) {
  const Route* route = std::ranges::find(kRoutes, code, &Route::code);
  return route == std::end(kRoutes) ? nullptr : route;
}

}  // namespace

// The code must have a row in kRoutes, since the result of FindRoute is read without a test.
const char* EscapeName(EscapeCode code) { return FindRoute(code)->name; }

}  // namespace sim

int WINAPI ExtEscape(HDC dc, int escape, int inputSize, LPCSTR input, int outputSize, LPSTR output) {
  using namespace sim;
  qm::EscapeHeader header{};
  // A negative inputSize fails here as a signed number, before it could become a huge span length.
  if (escape != qm::kDriverEscape || inputSize < int{sizeof header} || outputSize < 0) {
    ReportMisuse("escape 0x%X with %d bytes of input is not the driver's", escape, inputSize);
    return 0;
  }
  std::memcpy(&header, input, sizeof header);
  const Route* route = FindRoute(header.code);
  if (!route || (header.zero[0] | header.zero[1] | header.zero[2]) != 0) {
    ReportMisuse("an escape has the malformed header %u, %u, %u, %u", static_cast<uint32_t>(header.code),
                 header.zero[0], header.zero[1], header.zero[2]);
    return 0;
  }
  LockedSystem system;
  return route->pass(*system, dc, std::span(input, inputSize), std::span(output, outputSize));
}
