/*
 * Hands out blocks from one mapped range by first fit, and keeps them sorted by offset. Free space
 * and guard tiles next to blocks are poisoned for AddressSanitizer as blocks come and go.
 * freeBytes counts sizes rounded up to tiles but leaves out the guards.
 */
#include "sim/kernel/block_heap.h"

#include <sanitizer/asan_interface.h>

#include <algorithm>

#include "sim/thread_sanitizer.h"
#include "wire/aperture.h"

namespace sim {
namespace {

// Each block is followed by an unused tile, so that an overrun meets no neighbour.
uint32_t Footprint(uint32_t bytes) { return RoundUp(bytes, qm::kTileBytes) + qm::kTileBytes; }

}  // namespace

BlockHeap::BlockHeap(uint32_t firstOffset, uint32_t capacity)
    : freeBytes(std::min(capacity, kExtent)), firstOffset_(firstOffset), guardedEnd_(firstOffset) {
  range_.MapMemory(0, kExtent);
}

// Lifts the poison up to the highest guard ever set, so that it does not outlast the heap.
BlockHeap::~BlockHeap() { ASAN_UNPOISON_MEMORY_REGION(base() + firstOffset_, guardedEnd_ - firstOffset_); }

uint32_t BlockHeap::Allocate(uint64_t wanted, BlockUse use) {
  if (wanted == 0 || wanted > kExtent) return 0;
  const auto bytes = static_cast<uint32_t>(wanted);
  if (RoundUp(bytes, qm::kTileBytes) > freeBytes) return 0;

  uint32_t offset = firstOffset_;
  // Blocks of 3 tiles at tile 1 and 2 tiles at tile 8 move offset to 5; the gap of 3 then takes up
  // to 2 tiles and a guard.
  for (const auto& [start, block] : blocks_) {
    if (start - offset >= Footprint(bytes)) break;
    offset = start + Footprint(block.bytes);
  }
  if (kExtent - offset < Footprint(bytes)) return 0;

  ShowAllocation(this);
  blocks_[offset] = {bytes, use};
  freeBytes -= RoundUp(bytes, qm::kTileBytes);
  guardedEnd_ = std::max(guardedEnd_, offset + Footprint(bytes));
  ASAN_POISON_MEMORY_REGION(base() + offset, Footprint(bytes));
  if (use == BlockUse::kBytes) ASAN_UNPOISON_MEMORY_REGION(base() + offset, bytes);
  return offset;
}

void BlockHeap::Free(uint32_t offset) {
  ShowFree(this);
  // The offset must be that of a live block, since an empty node has no mapped value.
  const Block block = blocks_.extract(offset).mapped();
  freeBytes += RoundUp(block.bytes, qm::kTileBytes);
  ASAN_POISON_MEMORY_REGION(base() + offset, Footprint(block.bytes));
}

std::span<std::byte> BlockHeap::BytesAt(uint32_t offset) const {
  const auto after = blocks_.upper_bound(offset);
  if (after == blocks_.begin()) return {};
  const auto& [start, block] = *std::prev(after);
  if (block.use != BlockUse::kBytes || offset - start >= block.bytes) return {};
  return {base() + offset, base() + start + block.bytes};
}

}  // namespace sim
