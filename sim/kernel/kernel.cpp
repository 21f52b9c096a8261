// Shared memory, hardware contexts and submission.
#include "sim/kernel/kernel.h"

#include <utility>

#include "os/cpu.h"
#include "sim/handle.h"
#include "sim/machine.h"
#include "sim/misuse.h"

namespace sim {
namespace {

using namespace qm;

constexpr uint32_t kMostRecords = 1u << 16;
// One page for the lock page, then 65536 records packed behind it.
constexpr size_t kSharedBytes = kPageBytes + kMostRecords * sizeof(DriverRecord);

}  // namespace

Kernel::Kernel(const MachineConfig& config)
    : memory(config), videoMemoryBytes_(config.videoMemory), sharedPages_(kSharedBytes) {
  sharedPages_.MapMemory(0, kSharedBytes);
  // This has to be the first record made, because ExpectRecord measures positions from it.
  unattachedRecord_ = NewRecord();
}

SharedLockPage& Kernel::LockPage() const { return *reinterpret_cast<SharedLockPage*>(sharedPages_.start()); }

const DriverRecord* Kernel::RecordOf(HWND window) const {
  const auto found = windowRecords_.find(window);
  return found == windowRecords_.end() ? nullptr : FromWireAddress<DriverRecord>(found->second);
}

void Kernel::LoseChipState() {
  // Words already submitted run before the reset. The contexts are then flagged, because a client
  // may have filled its buffer while it still counted on the old registers.
  queue.ResetChip();
  AtomicStore(LockPage().owner, kOwnerLost);
  for (auto& [handle, context] : contexts_) context.mayHoldStaleWords = true;
}

void Kernel::Count(Census& census) const {
  census.sharedInfos = sharedInfoUsers_;
  census.lockPages = static_cast<int>(lockPageTokens_.size());
  census.hwContexts = static_cast<int>(contexts_.size());
  for (const auto& [handle, block] : blocks_) {
    // Surfaces are tested first: their heap is recorded as kFirst, so they would otherwise be
    // counted as first-heap blocks.
    ++(block.surface                    ? census.depthBlocks
       : block.heap == ChipHeap::kFirst ? census.firstHeapBlocks
                                        : census.secondHeapBlocks);
  }
}

Kernel::HwContext* Kernel::FindContext(uint32_t handle, const char* request) {
  const auto found = contexts_.find(handle);
  if (found != contexts_.end()) return &found->second;
  ReportMisuse("%s names hardware context %X, which is not alive", request, handle);
  return nullptr;
}

uint32_t Kernel::NewRecord() {
  // Records are not given back: recordCount_ just grows, so an address handed out stays a valid
  // record for the kernel's lifetime.
  if (recordCount_ == kMostRecords) ReportFatal("the kernel display driver has run out of driver records");
  return ToWireAddress(sharedPages_.start() + kPageBytes + recordCount_++ * sizeof(DriverRecord));
}

bool Kernel::ExpectRecord(uint32_t address, const char* request) const {
  // Unsigned subtraction also rules out addresses below the first record: 4 bytes below gives
  // 4294967292, which lies far beyond the last record.
  const uint32_t position = address - unattachedRecord_;
  if (position % sizeof(DriverRecord) == 0 && position / sizeof(DriverRecord) < recordCount_) return true;
  ReportMisuse("%s names %08X, which is no driver record", request, address);
  return false;
}

Kernel::Reply<GetSharedInfoRequest> Kernel::Serve(const GetSharedInfoRequest&, HWND) {
  ++sharedInfoUsers_;
  return SharedHwInfo{.registers = ToWireAddress(memory.aperture.Registers()),
                      .heapBase = ToWireAddress(memory.HeapOf(ChipHeap::kFirst).base()),
                      .aperture = ToWireAddress(memory.aperture.WindowStart(0))};
}

Kernel::Reply<ReleaseSharedInfoRequest> Kernel::Serve(const ReleaseSharedInfoRequest&, HWND) {
  if (sharedInfoUsers_ == 0) {
    ReportMisuse("the shared information is released more often than it was fetched");
    return std::nullopt;
  }
  --sharedInfoUsers_;
  return NoAnswer{};
}

Kernel::Reply<AcquireLockPageRequest> Kernel::Serve(const AcquireLockPageRequest&, HWND) {
  lockPageTokens_.push_back(NewHandleNumber());
  return LockPageGrant{ToWireAddress(&LockPage()), unattachedRecord_, lockPageTokens_.back()};
}

// A client that gives up the lock page is leaving, so its commands are finished first.
Kernel::Reply<ReleaseLockPageRequest> Kernel::Serve(const ReleaseLockPageRequest& request, HWND) {
  queue.Drain();
  if (!ExpectRecord(request.grant.driverRecord, "the release of the lock page")) return std::nullopt;
  // The token is erased only if the page address matches, so a mismatched grant leaves the list as
  // it was. A token released twice erases nothing and is reported.
  if (request.grant.lockPage == ToWireAddress(&LockPage()) && std::erase(lockPageTokens_, request.grant.token)) {
    return NoAnswer{};
  }
  ReportMisuse("the release of the lock page does not match a grant");
  return std::nullopt;
}

Kernel::Reply<CreateHwContextRequest> Kernel::Serve(const CreateHwContextRequest&, HWND) {
  const uint32_t handle = NewHandleNumber();
  contexts_.try_emplace(handle);
  AtomicStore(LockPage().contextCount, static_cast<uint32_t>(contexts_.size()));
  return CreateHwContextRequest::Answer{handle};
}

Kernel::Reply<DestroyHwContextRequest> Kernel::Serve(const DestroyHwContextRequest& request, HWND) {
  if (!FindContext(request.hwContext, "the request to destroy a context")) return std::nullopt;
  // The queue holds copies of the words, so the buffers can go with the context; draining finishes
  // its commands while it still exists.
  queue.Drain();
  contexts_.erase(request.hwContext);
  AtomicStore(LockPage().contextCount, static_cast<uint32_t>(contexts_.size()));
  return NoAnswer{};
}

Kernel::Reply<AllocCommandBufferRequest> Kernel::Serve(const AllocCommandBufferRequest& request, HWND) {
  constexpr const char* kName = "the request for a command buffer";
  HwContext* context = FindContext(request.hwContext, kName);
  if (!context || !ExpectRecord(request.driverRecord, kName)) return std::nullopt;
  // A context gets its pair of buffers once. A second request is refused, so the addresses already
  // handed out stay mapped.
  if (context->buffers || request.bytes != kCommandBufferBytes) {
    ReportMisuse("%s is repeated, or asks for %u bytes", kName, request.bytes);
    return std::nullopt;
  }
  context->buffers.emplace(2 * HwContext::kBufferStep);
  // Maps just the first kCommandBufferBytes of each step. The page after them keeps no access, so
  // a client that runs past the end of the first buffer stops there instead of reaching the
  // second.
  for (size_t offset : {size_t{0}, HwContext::kBufferStep}) context->buffers->MapMemory(offset, kCommandBufferBytes);
  return AllocCommandBufferRequest::Answer{.start = context->CurrentBuffer(), .bytes = kCommandBufferBytes};
}

// A back buffer belongs to its window, so all the contexts that draw there get the same record.
Kernel::Reply<AttachDrawableRequest> Kernel::Serve(const AttachDrawableRequest& request, HWND) {
  if (!FindContext(request.hwContext, "the request to attach a drawable")) return std::nullopt;
  // A new window gets 0 here, which no real record has, since the records begin a page past the
  // start of the range.
  uint32_t& record = windowRecords_[HandleOf<HWND>(request.window)];
  if (record == 0) record = NewRecord();
  return AttachDrawableRequest::Answer{record};
}

Kernel::Reply<SubmitRequest> Kernel::Serve(const SubmitRequest& request, HWND) {
  HwContext* context = FindContext(request.hwContext, "a submission");
  if (!context || !ExpectRecord(request.driverRecord, "a submission")) return std::nullopt;
  // The buffers are tested first because CurrentBuffer reads them. Dividing the limit avoids a
  // product that could wrap: 0x40000000 words times 4 is 0 in 32 bits.
  if (!context->buffers || request.start != context->CurrentBuffer() ||
      request.wordCount > kCommandBufferBytes / sizeof(uint32_t)) {
    ReportMisuse("a submission of %u words at %08X is not within the context's current buffer", request.wordCount,
                 request.start);
    return std::nullopt;
  }
  const std::span words(FromWireAddress<const uint32_t>(request.start), request.wordCount);
  // Words are counted and recorded even while execution is off, when Submit drops them.
  submittedWords += words.size();
  if (recording) recording->insert(recording->end(), words.begin(), words.end());
  // The exchange clears the flag, so just one submission after a loss is forgiven.
  queue.Submit(words, std::exchange(context->mayHoldStaleWords, false));
  // The turn goes 0, 1, 0, so the answer names the other buffer, and the next submission must
  // start there.
  context->turn ^= 1;
  return SubmitRequest::Answer{context->CurrentBuffer()};
}

Kernel::Reply<WaitIdleRequest> Kernel::Serve(const WaitIdleRequest&, HWND window) {
  queue.Drain();
  memory.aperture.NoteIdleRequest(window);
  return NoAnswer{};
}

Kernel::Reply<QueryHwInfoRequest> Kernel::Serve(const QueryHwInfoRequest&, HWND) {
  return QueryHwInfoRequest::Answer{{1, 0, 0, 0}};
}

Kernel::Reply<QueryTwoValuesRequest> Kernel::Serve(const QueryTwoValuesRequest&, HWND) {
  return QueryTwoValuesRequest::Answer{videoMemoryBytes_, 0};
}

Kernel::Reply<QueryHwActiveRequest> Kernel::Serve(const QueryHwActiveRequest& request, HWND) {
  // The switch below is one for the whole kernel; the handle merely has to be alive.
  if (!FindContext(request.hwContext, "the question whether the hardware is active")) return std::nullopt;
  return QueryHwActiveRequest::Answer{.inactive = !hardwareActive};
}

}  // namespace sim
