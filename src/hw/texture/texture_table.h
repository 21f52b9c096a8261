// The process-wide table through which one context's need for video memory can evict the textures of all.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/context.h"
#include "os/spin_lock.h"

namespace qm {

struct TexObj;

struct TexSharedTable {
  SpinLock lock;
  std::atomic<uint32_t> blocksFreed{0};  // counts every block that a texture or palette has lost
  uint32_t references = 0;               // changed under the process mutex

  // The objects that hold a block, the oldest first.
  TexObj* residentHead = nullptr;
  TexObj* residentTail = nullptr;
};

extern constinit TexSharedTable texSharedTable;

// Holds the table's lock. Does not nest. Whoever also needs the hardware lock takes that first.
struct TexTableLock {
  const SpinGuard guard{texSharedTable.lock};
};

// The device interface's texture hook. The table holds a DirectDraw reference from its first user to its last.
void DevInitSharedTextures(GLContext& ctx);

// Does nothing for a context that holds no reference.
void TexSharedTableRelease(GLContext& ctx);

void TexListAppend(const TexTableLock&, TexObj& texture);
void TexListRemove(const TexTableLock&, TexObj& texture);

// Whether any block was freed since this context last asked. Its address registers may then name freed memory, and it
// has to program its texture stages again before it draws. The answer holds for as long as the hardware lock is held.
inline bool TexBlocksWereFreed(GLContext& ctx) {
  const uint32_t freed = texSharedTable.blocksFreed.load(std::memory_order_acquire);
  if (freed == ctx.texture.blocksFreedSeen) return false;
  ctx.texture.blocksFreedSeen = freed;
  return true;
}

}  // namespace qm
