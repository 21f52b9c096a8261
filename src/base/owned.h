// Owners of heap memory. The memory remembers how it is freed, so an owner may outlive the context that filled it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

#include "os/calling_convention.h"

namespace qm {

// A source of zeroed memory that is aligned to at least 8 bytes. Both routines accept what the other would refuse:
// a size of 0 gives null, and freeing null does nothing.
struct Allocator {
  void* (*allocate)(size_t bytes);
  void (*free)(void* block);
};

inline constexpr size_t kAllocatorAlignment = 8;

// The first address from `block` on that is a multiple of `alignment`, which is a power of two.
QM_INLINE void* AlignUp(void* block, size_t alignment) {
  return static_cast<char*>(block) + (-reinterpret_cast<uintptr_t>(block) & (alignment - 1));
}

// Zeroed bytes at any alignment.
class OwnedBlock {
 public:
  OwnedBlock() = default;
  OwnedBlock(Allocator allocator, size_t count, size_t elementSize, size_t alignment) : free_(allocator.free) {
    const size_t slack = alignment > kAllocatorAlignment ? alignment : 0;
    size_t bytes;
    if (__builtin_mul_overflow(count, elementSize, &bytes) || bytes == 0 || bytes > PTRDIFF_MAX - slack) return;
    raw_ = allocator.allocate(bytes + slack);
    if (raw_) data_ = AlignUp(raw_, alignment);
  }
  OwnedBlock(OwnedBlock&& other) noexcept { Swap(other); }
  OwnedBlock& operator=(OwnedBlock&& other) noexcept {
    OwnedBlock(std::move(other)).Swap(*this);
    return *this;
  }
  ~OwnedBlock() {
    if (raw_) free_(raw_);
  }

  QM_INLINE void* data() const { return data_; }

 private:
  void Swap(OwnedBlock& other) {
    std::swap(data_, other.data_);
    std::swap(raw_, other.raw_);
    std::swap(free_, other.free_);
  }

  void* data_ = nullptr;
  void* raw_ = nullptr;
  void (*free_)(void*) = nullptr;
};

// One object. Empty when the allocation failed. An object that must free itself can hold its own owner and move it into
// a local variable when its time comes.
template <class T>
class [[nodiscard]] Owned {
 public:
  Owned() = default;
  explicit Owned(Allocator allocator, size_t alignment = alignof(T)) : block_(allocator, 1, sizeof(T), alignment) {
    if (block_.data()) new (block_.data()) T();
  }
  Owned(Owned&&) noexcept = default;
  Owned& operator=(Owned&& other) noexcept {
    Owned taken(std::move(other));
    std::swap(block_, taken.block_);
    return *this;
  }
  ~Owned() {
    if (T* object = get()) object->~T();
  }

  QM_INLINE T* get() const { return static_cast<T*>(block_.data()); }
  QM_INLINE T* operator->() const { return get(); }
  QM_INLINE T& operator*() const { return *get(); }
  QM_INLINE explicit operator bool() const { return get() != nullptr; }

 private:
  OwnedBlock block_;
};

// Plain elements, all bytes zero; no constructor runs. Empty when the allocation failed, overflowed or was for nothing.
template <class T>
class [[nodiscard]] OwnedArray {
 public:
  OwnedArray() = default;
  OwnedArray(Allocator allocator, size_t count, size_t alignment = alignof(T))
      // NOLINTNEXTLINE(bugprone-sizeof-expression): an array of pointers is as plain as any other
      : block_(allocator, count, sizeof(T), alignment), count_(count) {
    static_assert(std::is_trivially_copyable_v<T>);
  }

  QM_INLINE T* data() const { return static_cast<T*>(block_.data()); }
  QM_INLINE size_t size() const { return data() ? count_ : 0; }
  QM_INLINE T* begin() const { return data(); }
  QM_INLINE T* end() const { return data() + size(); }
  QM_INLINE T& operator[](size_t i) const { return data()[i]; }
  QM_INLINE explicit operator bool() const { return data() != nullptr; }

 private:
  OwnedBlock block_;
  size_t count_ = 0;
};

}  // namespace qm
