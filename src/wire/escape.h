// The blocks of the private escape between the driver and the kernel display driver. Each request names its answer;
// addresses and window handles travel as 32-bit words in every build.
#pragma once

#include <cstdint>

namespace qm {

inline constexpr int kDriverEscape = 0x1100;

enum class EscapeCode : uint32_t {
  kGetSharedInfo = 100,
  kReleaseSharedInfo = 101,
  kAcquireLockPage = 102,
  kAllocCommandBuffer = 103,
  kSubmit = 105,
  kWaitIdle = 106,
  kReleaseLockPage = 107,
  kQueryHwInfo = 108,
  kAttachDrawable = 110,
  kCreateHwContext = 111,
  kDestroyHwContext = 112,
  kQueryTwoValues = 113,
  kVideoMemory = 116,
  kQueryHwActive = 121,
};

// Results of ExtEscape.
inline constexpr int kEscapeDone = 1;
inline constexpr int kEscapeBusy = 2;  // only from kAllocCommandBuffer

inline constexpr uint32_t kCommandBufferBytes = 0x2000;

inline uint32_t ToWireAddress(const void* address) {
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(address));
}

template <class T = void>
T* FromWireAddress(uint32_t address) {
  return reinterpret_cast<T*>(uintptr_t{address});
}

struct EscapeHeader {
  EscapeCode code;
  uint32_t zero[3] = {};
};

// The answer of a request that has no output block.
struct NoAnswer {};

struct SharedHwInfo {
  uint32_t registers;  // process address of the chip's register area
  uint32_t heapBase;   // process address of video-memory offset 0
  uint32_t aperture;   // process address of aperture window 0
  uint32_t unused[5];
};

struct GetSharedInfoRequest {
  using Answer = SharedHwInfo;
  EscapeHeader header{EscapeCode::kGetSharedInfo};
  uint32_t unused[2] = {};
};

struct ReleaseSharedInfoRequest {
  using Answer = NoAnswer;
  EscapeHeader header{EscapeCode::kReleaseSharedInfo};
  uint32_t sharedInfo = 0;  // address of the process's copy
  uint32_t unused = 0;
};

struct LockPageGrant {
  uint32_t lockPage;
  uint32_t driverRecord;
  uint32_t token;  // kept for the release
};

struct AcquireLockPageRequest {
  using Answer = LockPageGrant;
  EscapeHeader header{EscapeCode::kAcquireLockPage};
  uint32_t window = 0;
};

struct ReleaseLockPageRequest {
  using Answer = NoAnswer;
  EscapeHeader header{EscapeCode::kReleaseLockPage};
  LockPageGrant grant{};
};

struct AllocCommandBufferRequest {
  struct Answer {
    uint32_t unused0;
    uint32_t start;
    uint32_t unused1;
    uint32_t bytes;
    uint32_t unused2[4];
  };
  EscapeHeader header{EscapeCode::kAllocCommandBuffer};
  uint32_t bytes = kCommandBufferBytes;
  uint32_t driverRecord = 0;
  uint32_t hwContext = 0;
};

struct SubmitRequest {
  struct Answer {
    uint32_t nextStart;
  };
  EscapeHeader header{EscapeCode::kSubmit};
  uint32_t wordCount = 0;
  uint32_t start = 0;
  uint32_t driverRecord = 0;
  uint32_t hwContext = 0;
};

struct WaitIdleRequest {
  using Answer = NoAnswer;
  EscapeHeader header{EscapeCode::kWaitIdle};
};

struct QueryHwInfoRequest {
  struct Answer {
    uint32_t words[4];
  };
  EscapeHeader header{EscapeCode::kQueryHwInfo};
};

struct AttachDrawableRequest {
  struct Answer {
    uint32_t driverRecord;
  };
  EscapeHeader header{EscapeCode::kAttachDrawable};
  uint32_t window = 0;
  uint32_t hwContext = 0;
};

struct CreateHwContextRequest {
  struct Answer {
    uint32_t hwContext;
  };
  EscapeHeader header{EscapeCode::kCreateHwContext};
};

struct DestroyHwContextRequest {
  using Answer = NoAnswer;
  EscapeHeader header{EscapeCode::kDestroyHwContext};
  uint32_t hwContext = 0;
};

struct QueryTwoValuesRequest {
  struct Answer {
    uint32_t videoMemoryBytes;
    uint32_t second;
  };
  EscapeHeader header{EscapeCode::kQueryTwoValues};
};

struct QueryHwActiveRequest {
  struct Answer {
    uint32_t inactive;  // 0 when this context's hardware is active
  };
  EscapeHeader header{EscapeCode::kQueryHwActive};
  uint32_t hwContext = 0;
};

// The operations of a VideoMemoryRequest.
namespace video_op {

// A surface: a and b are its width and height, and come back padded. Allocation and resize carry SurfaceBits.
inline constexpr uint32_t kFreeSurface = 0x01;
inline constexpr uint32_t kAllocSurface = 0x42;
inline constexpr uint32_t kResizeSurface = 0x43;  // a refusal frees the old block
inline constexpr uint32_t kMapSurface = 0x44;     // answers the start of its aperture window + offset / 64

inline constexpr unsigned kSurfaceBitsShift = 5;
constexpr uint32_t SurfaceBits(uint32_t bitsPerPixel) { return bitsPerPixel << kSurfaceBitsShift; }

// A plain block of a x b bytes, in the first heap or, with kSecondHeap, in the second.
inline constexpr uint32_t kFreeBlock = 33;
inline constexpr uint32_t kAllocBlock = 34;
inline constexpr uint32_t kQueryOffset = 36;  // for the second heap, a process address
inline constexpr uint32_t kSecondHeap = 0x80;

// The address by which the chip knows a block of the second heap.
inline constexpr uint32_t kQueryChipAddress = 16;

// Whether the answer's value is the new handle. Otherwise it is the result of a query.
constexpr bool AnswersHandle(uint32_t operation) { return (operation & 3) != 0; }

}  // namespace video_op

struct VideoMemoryRequest {
  struct Answer {
    uint32_t status;  // 0 for success
    uint32_t a, b;
    uint32_t value;
  };
  EscapeHeader header{EscapeCode::kVideoMemory};
  uint32_t a = 0, b = 0;
  uint32_t operation = 0;
  uint32_t handle = 0;
  uint32_t hwContext = 0;
  uint32_t fullScreen = 0;
};

static_assert(sizeof(GetSharedInfoRequest) == 24 && sizeof(SharedHwInfo) == 32);
static_assert(sizeof(ReleaseSharedInfoRequest) == 24);
static_assert(sizeof(AcquireLockPageRequest) == 20 && sizeof(LockPageGrant) == 12);
static_assert(sizeof(ReleaseLockPageRequest) == 28);
static_assert(sizeof(AllocCommandBufferRequest) == 28 && sizeof(AllocCommandBufferRequest::Answer) == 32);
static_assert(sizeof(SubmitRequest) == 32 && sizeof(WaitIdleRequest) == 16);
static_assert(sizeof(QueryHwInfoRequest) == 16 && sizeof(QueryHwInfoRequest::Answer) == 16);
static_assert(sizeof(AttachDrawableRequest) == 24);
static_assert(sizeof(CreateHwContextRequest) == 16 && sizeof(DestroyHwContextRequest) == 20);
static_assert(sizeof(QueryTwoValuesRequest) == 16 && sizeof(QueryTwoValuesRequest::Answer) == 8);
static_assert(sizeof(VideoMemoryRequest) == 40 && sizeof(VideoMemoryRequest::Answer) == 16);
static_assert(sizeof(QueryHwActiveRequest) == 20);

}  // namespace qm
