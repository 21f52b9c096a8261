/*
 * Serves zeroed blocks from the Win32 global heap, and resizes a block by allocating a new one,
 * copying and freeing the old.
 */
#include "icd/memory.h"

#include <cstring>

#include "base/vector.h"
#include "os/win32.h"

namespace qm {

void* IcdAlloc(size_t bytes) { return bytes == 0 ? nullptr : GlobalAlloc(GMEM_ZEROINIT, bytes); }

void* IcdCalloc(size_t count, size_t elementSize) {
  size_t bytes = 0;
  return __builtin_mul_overflow(count, elementSize, &bytes) ? nullptr : IcdAlloc(bytes);
}

void IcdFree(void* block) {
  if (block) GlobalFree(block);
}

void* IcdImpRealloc(void* block, size_t bytes) {
  void* moved = IcdAlloc(bytes);
  // Null means failure only for a nonzero size; a size of 0 goes on to free the block.
  if (!moved && bytes != 0) return nullptr;
  // Shrinking from 64 bytes to 16 copies 16; growing copies no more than GlobalSize reports for
  // the old block.
  if (moved && block) std::memcpy(moved, block, Min<size_t>(GlobalSize(block), bytes));
  IcdFree(block);
  return moved;
}

void* IcdRealloc(void* block, size_t bytes) {
  void* moved = IcdImpRealloc(block, bytes);
  if (!moved && bytes != 0) IcdFree(block);
  return moved;
}

}  // namespace qm
