// Address space, and the files that can be made to appear in it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/multiples.h"

namespace sim {

inline constexpr size_t kPageBytes = 4096;

using qm::RoundUp;

// A range of addresses below 4 GiB, so that they fit the words of an escape block. At first none can be touched.
class LowRange {
 public:
  explicit LowRange(size_t bytes, size_t alignment = kPageBytes);
  LowRange(const LowRange&) = delete;
  ~LowRange();

  std::byte* start() const { return start_; }

  // Each replaces what was there: by zeroed memory, by the start of a file, or by nothing.
  void MapMemory(size_t offset, size_t bytes);
  void MapFile(size_t offset, size_t bytes, int file);
  void Unmap(size_t offset, size_t bytes);

 private:
  void* reserved_;
  size_t reservedBytes_;
  std::byte* start_;
};

// Zeroed memory that a LowRange can show as well.
class MemoryFile {
 public:
  explicit MemoryFile(size_t bytes);
  MemoryFile(const MemoryFile&) = delete;
  ~MemoryFile();

  int descriptor() const { return descriptor_; }
  std::byte* data() const { return data_; }
  size_t size() const { return size_; }

 private:
  int descriptor_;
  size_t size_;
  std::byte* data_;
};

}  // namespace sim
