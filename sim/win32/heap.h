// The blocks of GlobalAlloc. They come from malloc, where the sanitizers watch them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <unordered_map>

namespace sim {

class Heap {
 public:
  Heap() = default;
  Heap(const Heap&) = delete;
  ~Heap();

  void* Allocate(size_t size, bool zeroed);
  void Free(void* block);
  size_t SizeOf(void* block) const;

  // A buffer in system memory starts on the first tile boundary of its block, and the driver names it by the low 32
  // bits of that address. Gives the bytes from there to the block's end, or none.
  std::span<std::byte> FindBuffer(uint32_t wireAddress) const;

  int BlockCount() const { return static_cast<int>(sizes_.size()); }

 private:
  std::unordered_map<void*, size_t> sizes_;
  std::unordered_map<uint32_t, std::span<std::byte>> buffers_;
};

}  // namespace sim
