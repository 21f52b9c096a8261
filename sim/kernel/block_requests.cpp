// The video-memory request: depth surfaces, and blocks for textures and palettes.
#include "sim/handle.h"
#include "sim/kernel/kernel.h"
#include "sim/misuse.h"

namespace sim {
namespace {

using namespace qm;
using namespace qm::video_op;

constexpr VideoMemoryRequest::Answer kNoRoom{.status = 1};

// Room for a drawing origin anywhere inside the first tile.
constexpr uint32_t kSpareColumns = 63, kSpareRows = 15;

// The operation code overlaps the depth's bits, so each depth has to be tried.
uint32_t DepthBitsOf(uint32_t operation, uint32_t code) {
  // No two depths can match the same operation, and 0 tells the callers that none did: Serve then
  // tries the other operations, ServeBlockRequest refuses.
  for (uint32_t bits : {16, 32}) {
    if (operation == (code | SurfaceBits(bits))) return bits;
  }
  return 0;
}

}  // namespace

Kernel::Reply<VideoMemoryRequest> Kernel::Serve(const VideoMemoryRequest& request, HWND) {
  const uint32_t operation = request.operation;
  // Both allocations come before the handle check below, because they make a handle instead of
  // naming one.
  if (const uint32_t bits = DepthBitsOf(operation, kAllocSurface)) return AllocateDepth(request.a, request.b, bits);
  if ((operation & ~kSecondHeap) == kAllocBlock) {
    return AllocateBytes(operation & kSecondHeap ? ChipHeap::kSecond : ChipHeap::kFirst, request.a, request.b);
  }
  if (!blocks_.contains(request.handle)) {
    ReportMisuse("video-memory operation 0x%X names handle %X, which is not alive", operation, request.handle);
    return std::nullopt;
  }
  const std::optional<VideoAnswer> answer = ServeBlockRequest(request);
  // Running out of room is no misuse: it comes back as an answer with status 1, so this reports
  // just an operation that does not fit the kind of block.
  if (!answer) ReportMisuse("video-memory operation 0x%X does not apply to handle %X", operation, request.handle);
  return answer;
}

std::optional<Kernel::VideoAnswer> Kernel::ServeBlockRequest(const VideoMemoryRequest& request) {
  const Block block = blocks_.at(request.handle);
  const auto answering = [&](uint32_t value) { return VideoAnswer{0, request.a, request.b, value}; };
  const uint32_t heapBit = block.heap == ChipHeap::kSecond ? kSecondHeap : 0;

  // The conditional binds more loosely than the bit-or, so heapBit joins kFreeBlock alone. A
  // second-heap block named with the first heap's code does not match.
  if (request.operation == (block.surface ? kFreeSurface : kFreeBlock | heapBit)) {
    FreeBlock(request.handle);
    return answering(0);
  }
  if (block.surface) {
    if (request.operation == kMapSurface) {
      const uint32_t window = ToWireAddress(memory.aperture.WindowStart(block.surface->window));
      return answering(window + (block.offset >> TileWord::kOffsetShift));
    }
    const uint32_t bits = DepthBitsOf(request.operation, kResizeSurface);
    if (bits == 0) return std::nullopt;
    // The old surface goes first so that its tiles can serve the new one. The old handle is dead
    // from here on, even when the new size finds no room.
    FreeBlock(request.handle);
    return AllocateDepth(request.a, request.b, bits);
  }
  if (request.operation == (kQueryOffset | heapBit)) {
    return answering(heapBit ? ToWireAddress(memory.HeapOf(block.heap).base() + block.offset) : block.offset);
  }
  if (request.operation == kQueryChipAddress && heapBit) return answering(block.offset);
  return std::nullopt;
}

Kernel::VideoAnswer Kernel::AllocateDepth(uint32_t width, uint32_t height, uint32_t bits) {
  const uint32_t bytesPerPixel = bits / 8;
  // A width of 640 becomes 703 before it is rounded up to whole tiles. At 16 bits a tile row holds
  // twice as many pixels as at 32.
  const uint32_t paddedWidth = RoundUp(width + kSpareColumns, kTileRowBytes / bytesPerPixel);
  const uint32_t paddedHeight = RoundUp(height + kSpareRows, kTileRows);
  const Surface* surface = memory.CreateSurface(paddedWidth, paddedHeight, bytesPerPixel);
  if (!surface) return kNoRoom;
  const uint32_t handle = NewHandleNumber();
  blocks_[handle] = {surface, ChipHeap::kFirst, surface->offset};
  return {0, paddedWidth, paddedHeight, handle};
}

Kernel::VideoAnswer Kernel::AllocateBytes(ChipHeap heap, uint32_t a, uint32_t b) {
  // Widening before the product keeps it whole: 65536 by 65536 would wrap to 0 in 32 bits, but
  // here asks for 4 GiB, far beyond the heap's 32 MiB.
  const uint32_t offset = memory.HeapOf(heap).Allocate(uint64_t{a} * b, BlockUse::kBytes);
  if (offset == 0) return kNoRoom;
  const uint32_t handle = NewHandleNumber();
  blocks_[handle] = {nullptr, heap, offset};
  return {0, a, b, handle};
}

// The kernel waits for the chip before a surface goes. For a texture that is up to the driver.
void Kernel::FreeBlock(uint32_t handle) {
  // Takes the entry out of the map, so the handle must be alive; a missing one would give an empty
  // node with nothing to read.
  const Block block = blocks_.extract(handle).mapped();
  if (!block.surface) return memory.HeapOf(block.heap).Free(block.offset);
  // Waiting words look surfaces up by offset when they run, so they have to run while this one
  // still exists.
  queue.Drain();
  memory.DestroySurface(*block.surface);
}

std::vector<std::span<const std::byte>> Kernel::TextureBlocks() {
  queue.Drain();
  std::vector<std::span<const std::byte>> found;
  for (const auto& [handle, block] : blocks_) {
    if (!block.surface) found.emplace_back(memory.HeapOf(block.heap).BytesAt(block.offset));
  }
  return found;
}

}  // namespace sim
