/*
 * Reserves address space with mmap and puts memory or files into parts of it. A LowRange claims
 * its addresses without access, replaces pieces by fixed mappings, and gives the whole back at the
 * end. A MemoryFile's descriptor passed to MapFile shows the same bytes at a second address,
 * because both mappings are shared.
 */
#include "sim/kernel/mapping.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "sim/misuse.h"

namespace sim {
namespace {

constexpr int kReadWrite = PROT_READ | PROT_WRITE;
constexpr int kAnonymous = MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE;
// In a 64-bit process the flag asks for a low address; in a 32-bit one every address fits anyway.
constexpr int kLowAddresses = sizeof(void*) > 4 ? MAP_32BIT : 0;

void* Map(void* address, size_t bytes, int protection, int flags, int file = -1) {
  void* mapped = mmap(address, bytes, protection, flags, file, 0);
  if (mapped == MAP_FAILED) ReportFatal("the host cannot map %zu bytes: %s", bytes, std::strerror(errno));
  return mapped;
}

}  // namespace

// The extra bytes leave room for rounding up: with an alignment of 65536, a reservation at
// 0x40001000 starts at 0x40010000 and still holds the full size.
LowRange::LowRange(size_t bytes, size_t alignment)
    : reserved_(Map(nullptr, bytes + alignment, PROT_NONE, kAnonymous | kLowAddresses)),
      reservedBytes_(bytes + alignment),
      start_(reinterpret_cast<std::byte*>(RoundUp(reinterpret_cast<uintptr_t>(reserved_), alignment))) {}

LowRange::~LowRange() { munmap(reserved_, reservedBytes_); }

void LowRange::MapMemory(size_t offset, size_t bytes) {
  Map(start_ + offset, bytes, kReadWrite, kAnonymous | MAP_FIXED);
}

void LowRange::MapFile(size_t offset, size_t bytes, int file) {
  Map(start_ + offset, bytes, kReadWrite, MAP_SHARED | MAP_FIXED, file);
}

// Not munmap, which would open the hole to unrelated mappings.
void LowRange::Unmap(size_t offset, size_t bytes) { Map(start_ + offset, bytes, PROT_NONE, kAnonymous | MAP_FIXED); }

MemoryFile::MemoryFile(size_t bytes) : descriptor_(memfd_create("surface", MFD_CLOEXEC)), size_(bytes) {
  if (descriptor_ < 0 || ftruncate(descriptor_, static_cast<off_t>(bytes)) != 0) {
    ReportFatal("the host cannot make a memory file: %s", std::strerror(errno));
  }
  data_ = static_cast<std::byte*>(Map(nullptr, bytes, kReadWrite, MAP_SHARED, descriptor_));
}

MemoryFile::~MemoryFile() {
  munmap(data_, size_);
  close(descriptor_);
}

}  // namespace sim
