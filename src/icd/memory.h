// The window layer's memory. All of it is zeroed, and a size of 0 gives null.
#pragma once

#include <cstddef>
#include <new>

#include "base/owned.h"

namespace qm {

[[nodiscard]] void* IcdAlloc(size_t bytes);
[[nodiscard]] void* IcdCalloc(size_t count, size_t elementSize);
void IcdFree(void* block);

// When memory runs out, the first frees the old block and the second keeps it.
[[nodiscard]] void* IcdRealloc(void* block, size_t bytes);
[[nodiscard]] void* IcdImpRealloc(void* block, size_t bytes);

inline constexpr Allocator kIcdAllocator{IcdAlloc, IcdFree};

// For the records that lists own.
template <class T>
[[nodiscard]] T* IcdNew() {
  static_assert(alignof(T) <= kAllocatorAlignment);
  void* block = IcdAlloc(sizeof(T));
  return block ? new (block) T() : nullptr;
}

template <class T>
void IcdDelete(T* record) {
  record->~T();
  IcdFree(record);
}

}  // namespace qm
