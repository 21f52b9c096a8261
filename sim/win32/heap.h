// The blocks of GlobalAlloc. They come from malloc, where the sanitizers watch them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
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

  // The driver names a buffer in system memory by the low 32 bits of its address, which may lie anywhere inside a
  // block. Gives the bytes from there to the block's end, or none.
  std::span<std::byte> FindBuffer(uint32_t wireAddress) const;

  int BlockCount() const { return static_cast<int>(sizes_.size()); }

 private:
  std::unordered_map<void*, size_t> sizes_;
  // By the low 32 bits of their start. No two blocks overlap in those bits, nor does one wrap around in them.
  std::map<uint32_t, std::span<std::byte>> byWireAddress_;
};

}  // namespace sim
