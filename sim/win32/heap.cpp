/*
 * Serves the Global memory calls from the C heap and finds blocks again by the low 32 bits of
 * their addresses. Allocate enters a block in two maps, one by full pointer for Free and SizeOf
 * and one by wire address for FindBuffer, and Free removes it from both. The Win32 functions at
 * the end reach the heap through LockedSystem, which guards both maps.
 */
#include "sim/win32/heap.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "os/win32.h"
#include "sim/misuse.h"
#include "sim/system.h"
#include "wire/escape.h"

namespace sim {
namespace {

// Fills blocks that were not requested zeroed, so that code counting on zeros shows itself.
constexpr int kGarbage = 0xCD;

// Its extent in the low 32 bits of addresses; none, if it wraps around in them.
std::optional<std::pair<uint32_t, uint64_t>> WireExtent(const void* block, size_t size) {
  const uint32_t start = qm::ToWireAddress(block);
  // An empty block counts as one byte, so that it too has a start of its own. The sum below is
  // made in 64 bits: start 0xFFFFFFF0 with length 0x10 just fits, with 0x11 it wraps.
  const uint64_t length = std::max<size_t>(size, 1);
  if (start + length > uint64_t{1} << 32) return std::nullopt;
  return std::pair{start, length};
}

}  // namespace

Heap::~Heap() {
  for (const auto& [block, size] : sizes_) std::free(block);
}

void* Heap::Allocate(size_t size, bool zeroed) {
  // On a 64-bit host two blocks can meet in their low 32 bits. Such a block is held while we ask for another.
  std::vector<void*> ambiguous;
  void* block;
  while ((block = std::calloc(1, size))) {
    if (const auto extent = WireExtent(block, size)) {
      const auto [start, length] = *extent;
      const auto next = byWireAddress_.lower_bound(start);
      // Looks for overlap on both sides: this test covers blocks starting at or after start,
      // FindBuffer the one before. With start 0x1000, length 0x20 and a neighbour at 0x1010, the
      // gap of 0x10 is too small.
      const bool clearOfNext = next == byWireAddress_.end() || next->first - start >= length;
      if (clearOfNext && FindBuffer(start).empty()) {
        byWireAddress_.emplace_hint(next, start, std::span(static_cast<std::byte*>(block), size));
        break;
      }
    }
    ambiguous.push_back(block);
  }
  // Freed only after the loop, or calloc could hand out the same address again.
  for (void* held : ambiguous) std::free(held);
  if (!block) return nullptr;
  if (!zeroed) std::memset(block, kGarbage, size);
  sizes_.emplace(block, size);
  return block;
}

void Heap::Free(void* block) {
  const auto entry = sizes_.extract(block);
  if (!entry) return ReportMisuse("GlobalFree of %p, which is not a live block", block);
  byWireAddress_.erase(qm::ToWireAddress(block));
  std::free(block);
}

size_t Heap::SizeOf(void* block) const {
  const auto found = sizes_.find(block);
  if (found != sizes_.end()) return found->second;
  ReportMisuse("GlobalSize of %p, which is not a live block", block);
  return 0;
}

std::span<std::byte> Heap::FindBuffer(uint32_t wireAddress) const {
  // Finds the first block that starts above the address, then steps back to the one that may
  // contain it. In a block at 0x1000 of 0x20 bytes, 0x1008 yields the last 0x18 bytes and 0x1020
  // yields none.
  auto found = byWireAddress_.upper_bound(wireAddress);
  if (found == byWireAddress_.begin()) return {};
  const auto& [start, block] = *--found;
  const uint32_t position = wireAddress - start;
  return position < block.size() ? block.subspan(position) : std::span<std::byte>();
}

}  // namespace sim

using namespace sim;

HGLOBAL WINAPI GlobalAlloc(UINT flags, SIZE_T size) {
  LockedSystem system;
  // The fault check comes first, so it also sees requests that are too large.
  if (system->faults.Check(Call::kAllocation, "GlobalAlloc") || size > system->config.largestAllocation) return nullptr;
  return system->heap.Allocate(size, flags & GMEM_ZEROINIT);
}

HGLOBAL WINAPI GlobalFree(HGLOBAL block) {
  if (block) LockedSystem()->heap.Free(block);
  return nullptr;
}

SIZE_T WINAPI GlobalSize(HGLOBAL block) { return LockedSystem()->heap.SizeOf(block); }
