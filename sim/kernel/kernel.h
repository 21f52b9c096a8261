// The chip's kernel display driver: it answers the escapes, owns the lock page, and swaps.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

#include "sim/kernel/command_queue.h"
#include "sim/kernel/video_memory.h"
#include "wire/escape.h"
#include "wire/lock_page.h"

namespace sim {

struct Census;

class Kernel {
 public:
  explicit Kernel(const MachineConfig& config);

  // One for each request. `window` is that of the device context. A request that makes no sense is reported as a
  // misuse and gets no answer.
  template <class Request>
  using Reply = std::optional<typename Request::Answer>;
  Reply<qm::GetSharedInfoRequest> Serve(const qm::GetSharedInfoRequest& request, HWND window);
  Reply<qm::ReleaseSharedInfoRequest> Serve(const qm::ReleaseSharedInfoRequest& request, HWND window);
  Reply<qm::AcquireLockPageRequest> Serve(const qm::AcquireLockPageRequest& request, HWND window);
  Reply<qm::ReleaseLockPageRequest> Serve(const qm::ReleaseLockPageRequest& request, HWND window);
  Reply<qm::CreateHwContextRequest> Serve(const qm::CreateHwContextRequest& request, HWND window);
  Reply<qm::DestroyHwContextRequest> Serve(const qm::DestroyHwContextRequest& request, HWND window);
  Reply<qm::AllocCommandBufferRequest> Serve(const qm::AllocCommandBufferRequest& request, HWND window);
  Reply<qm::AttachDrawableRequest> Serve(const qm::AttachDrawableRequest& request, HWND window);
  Reply<qm::SubmitRequest> Serve(const qm::SubmitRequest& request, HWND window);
  Reply<qm::WaitIdleRequest> Serve(const qm::WaitIdleRequest& request, HWND window);
  Reply<qm::QueryHwInfoRequest> Serve(const qm::QueryHwInfoRequest& request, HWND window);
  Reply<qm::QueryTwoValuesRequest> Serve(const qm::QueryTwoValuesRequest& request, HWND window);
  Reply<qm::QueryHwActiveRequest> Serve(const qm::QueryHwActiveRequest& request, HWND window);
  Reply<qm::VideoMemoryRequest> Serve(const qm::VideoMemoryRequest& request, HWND window);

  qm::SharedLockPage& LockPage() const;
  // The record that tells where this window's back buffer is, or null if no context was ever attached to it.
  const qm::DriverRecord* RecordOf(HWND window) const;

  // The chip forgets its registers, and its clients are told through the lock page.
  void LoseChipState();

  std::vector<std::span<const std::byte>> TextureBlocks();
  void Count(Census& census) const;

  VideoMemory memory;
  CommandQueue queue{memory};
  bool hardwareActive = true;
  std::map<qm::EscapeCode, int> escapeCounts;
  uint64_t submittedWords = 0;
  std::vector<uint32_t>* recording = nullptr;

 private:
  // Each context alternates between two buffers. Each is followed by a page that cannot be touched.
  struct HwContext {
    static constexpr size_t kBufferStep = qm::kCommandBufferBytes + kPageBytes;
    uint32_t CurrentBuffer() const { return qm::ToWireAddress(buffers->start() + turn * kBufferStep); }

    std::optional<LowRange> buffers;
    unsigned turn = 0;
    bool mayHoldStaleWords = false;
  };

  // What a handle of the video-memory request stands for: a depth surface, or else plain bytes.
  struct Block {
    const Surface* surface;
    ChipHeap heap;
    uint32_t offset;
  };

  using VideoAnswer = qm::VideoMemoryRequest::Answer;

  HwContext* FindContext(uint32_t handle, const char* request);
  uint32_t NewRecord();
  bool ExpectRecord(uint32_t address, const char* request) const;

  std::optional<VideoAnswer> ServeBlockRequest(const qm::VideoMemoryRequest& request);
  VideoAnswer AllocateDepth(uint32_t width, uint32_t height, uint32_t bits);
  VideoAnswer AllocateBytes(ChipHeap heap, uint32_t a, uint32_t b);
  void FreeBlock(uint32_t handle);

  uint32_t videoMemoryBytes_;
  LowRange sharedPages_;  // the lock page, then the driver records
  uint32_t recordCount_ = 0;
  uint32_t unattachedRecord_;  // what a context has until it is attached to a window
  std::map<HWND, uint32_t> windowRecords_;
  int sharedInfoUsers_ = 0;
  std::vector<uint32_t> lockPageTokens_;
  std::map<uint32_t, HwContext> contexts_;
  std::map<uint32_t, Block> blocks_;
};

}  // namespace sim
