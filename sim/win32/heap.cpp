#include "sim/win32/heap.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "os/win32.h"
#include "sim/misuse.h"
#include "sim/system.h"
#include "wire/aperture.h"
#include "wire/escape.h"

namespace sim {
namespace {

constexpr int kGarbage = 0xCD;

// Empty for a block that is too small to hold a buffer wherever it lies.
std::span<std::byte> BufferIn(void* block, size_t size) {
  if (size < qm::kTileBytes) return {};
  return std::span(static_cast<std::byte*>(block), size).subspan(-reinterpret_cast<uintptr_t>(block) % qm::kTileBytes);
}

}  // namespace

Heap::~Heap() {
  for (const auto& [block, size] : sizes_) std::free(block);
}

void* Heap::Allocate(size_t size, bool zeroed) {
  // On a 64-bit host two blocks can agree in their low 32 bits. Such a block is held while we ask for another.
  std::vector<void*> ambiguous;
  void* block;
  while ((block = std::calloc(1, size))) {
    const std::span buffer = BufferIn(block, size);
    if (buffer.empty() || buffers_.emplace(qm::ToWireAddress(buffer.data()), buffer).second) break;
    ambiguous.push_back(block);
  }
  for (void* held : ambiguous) std::free(held);
  if (!block) return nullptr;
  if (!zeroed) std::memset(block, kGarbage, size);
  sizes_.emplace(block, size);
  return block;
}

void Heap::Free(void* block) {
  const auto entry = sizes_.extract(block);
  if (!entry) return ReportMisuse("GlobalFree of %p, which is not a live block", block);
  const std::span buffer = BufferIn(block, entry.mapped());
  if (!buffer.empty()) buffers_.erase(qm::ToWireAddress(buffer.data()));
  std::free(block);
}

size_t Heap::SizeOf(void* block) const {
  const auto found = sizes_.find(block);
  if (found != sizes_.end()) return found->second;
  ReportMisuse("GlobalSize of %p, which is not a live block", block);
  return 0;
}

std::span<std::byte> Heap::FindBuffer(uint32_t wireAddress) const {
  const auto found = buffers_.find(wireAddress);
  return found == buffers_.end() ? std::span<std::byte>() : found->second;
}

}  // namespace sim

using namespace sim;

HGLOBAL WINAPI GlobalAlloc(UINT flags, SIZE_T size) {
  LockedSystem system;
  if (system->faults.Check(Call::kAllocation, "GlobalAlloc") || size > system->config.largestAllocation) return nullptr;
  return system->heap.Allocate(size, flags & GMEM_ZEROINIT);
}

HGLOBAL WINAPI GlobalFree(HGLOBAL block) {
  if (block) LockedSystem()->heap.Free(block);
  return nullptr;
}

SIZE_T WINAPI GlobalSize(HGLOBAL block) { return LockedSystem()->heap.SizeOf(block); }
