// Memory for a context's components. It comes zeroed from the context's services, and every allocation can fail.
#pragma once

#include "base/owned.h"
#include "core/context.h"

namespace qm {

inline Allocator AllocatorOf(const GLContext& ctx) { return {ctx.services.malloc, ctx.services.free}; }

template <class T>
Owned<T> Allocate(const GLContext& ctx) {
  return Owned<T>(AllocatorOf(ctx));
}

template <class T>
OwnedArray<T> AllocateArray(const GLContext& ctx, size_t count) {
  return OwnedArray<T>(AllocatorOf(ctx), count);
}

// For what the vector kernels and the texture copies read and write.
template <class T>
OwnedArray<T> AllocAligned32(const GLContext& ctx, size_t count) {
  return OwnedArray<T>(AllocatorOf(ctx), count, 32);
}

}  // namespace qm
