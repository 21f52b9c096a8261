/*
 * Serves requests by advancing `used` in the current block, and chains a further block when one
 * does not fit. Each block owns its successor, while `current` merely points at the last.
 * ArenaCreate must succeed before ArenaAlloc or ArenaReset, which follow `current` and `first`
 * without a null test.
 */
#include "core/arena.h"

#include "base/multiples.h"
#include "base/vector.h"

namespace qm {
namespace {

Owned<ArenaBlock> NewBlock(Allocator allocator, size_t bytes) {
  Owned<ArenaBlock> block(allocator);
  if (!block) return {};
  block->data = OwnedArray<std::byte>(allocator, Max(bytes, kArenaBlockSize));
  if (!block->data) return {};
  return block;
}

}  // namespace

bool ArenaCreate(Arena& arena, Allocator allocator) {
  arena.allocator = allocator;
  arena.first = NewBlock(allocator, kArenaBlockSize);
  arena.current = arena.first.get();
  return arena.current != nullptr;
}

void* ArenaAlloc(Arena& arena, size_t bytes) {
  // Keeps the addition inside RoundUp from wrapping. Below the limit, 13 bytes become 16.
  if (bytes > SIZE_MAX - kArenaAlignment) return nullptr;
  bytes = RoundUp(bytes, kArenaAlignment);
  // `used` never exceeds the size, so the subtraction cannot wrap.
  if (bytes > arena.current->data.size() - arena.current->used) {
    arena.current->next = NewBlock(arena.allocator, bytes);
    if (!arena.current->next) return nullptr;
    arena.current = arena.current->next.get();
  }
  ArenaBlock& block = *arena.current;
  return &block.data[std::exchange(block.used, block.used + bytes)];
}

void ArenaReset(Arena& arena) {
  ArenaBlock& first = *arena.first;
  while (first.next) first.next = std::move(first.next->next);
  first.used = 0;
  arena.current = &first;
}

void ArenaDestroy(Arena& arena) {
  // Unlinks the chain block by block; destroying the head alone would recurse through every
  // `next`.
  if (arena.first) ArenaReset(arena);
  arena = {};
}

}  // namespace qm
