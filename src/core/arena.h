// Memory for the records of the display list being compiled: handed out by a pointer bump and taken back all at once.
#pragma once

#include <cstddef>

#include "base/owned.h"

namespace qm {

inline constexpr size_t kArenaBlockSize = size_t{256} * 1024;
inline constexpr size_t kArenaAlignment = 8;

struct ArenaBlock {
  OwnedArray<std::byte> data;
  size_t used = 0;
  Owned<ArenaBlock> next;
};

struct Arena {
  Allocator allocator{};
  Owned<ArenaBlock> first;  // empty until ArenaCreate; kept by a reset
  ArenaBlock* current = nullptr;
};

[[nodiscard]] bool ArenaCreate(Arena& arena, Allocator allocator);
// Not zeroed. When a new block is needed and cannot be had, the result is null and the arena is as it was.
[[nodiscard]] void* ArenaAlloc(Arena& arena, size_t bytes);
// Frees every block but the first, and rewinds that.
void ArenaReset(Arena& arena);
// Frees everything, whatever the arena still holds.
void ArenaDestroy(Arena& arena);

}  // namespace qm
