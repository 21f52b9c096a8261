// One heap of video memory: real bytes, handed out in whole tiles.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <span>

#include "sim/kernel/mapping.h"

namespace sim {

// What a range of the heap is for. A surface only takes up offsets: its pixels are kept elsewhere.
enum class BlockUse { kBytes, kSurface };

class BlockHeap {
 public:
  static constexpr uint32_t kExtent = 32u << 20;

  // Offsets below `firstOffset`, which is not 0, are never handed out.
  BlockHeap(uint32_t firstOffset, uint32_t capacity);
  ~BlockHeap();

  std::byte* base() const { return range_.start(); }

  // The block's offset, or 0 when there is no room.
  uint32_t Allocate(uint64_t wanted, BlockUse use);
  void Free(uint32_t offset);

  // From this offset to the end of the block of bytes around it; empty when there is none.
  std::span<std::byte> BytesAt(uint32_t offset) const;

  // Below zero when a larger screen has taken more than was free.
  int64_t freeBytes;

 private:
  struct Block {
    uint32_t bytes;
    BlockUse use;
  };

  LowRange range_{kExtent};
  uint32_t firstOffset_;
  uint32_t guardedEnd_;
  std::map<uint32_t, Block> blocks_;
};

}  // namespace sim
