#include "sim/loader/resident_image.h"

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

namespace sim {
namespace {

// The writable segment, without the part that is protected again after relocation.
std::span<uint64_t> StaticsOf(void* handle) {
  link_map* map = nullptr;
  dlinfo(handle, RTLD_DI_LINKMAP, &map);
  const auto* header = reinterpret_cast<const Elf64_Ehdr*>(map->l_addr);
  const auto* segments = reinterpret_cast<const Elf64_Phdr*>(map->l_addr + header->e_phoff);
  uintptr_t start = 0, end = 0;
  for (const Elf64_Phdr& segment : std::span(segments, header->e_phnum)) {
    if (segment.p_type == PT_GNU_RELRO) start = segment.p_vaddr + segment.p_memsz;
    if (segment.p_type == PT_LOAD) end = std::max(end, segment.p_vaddr + segment.p_memsz);
  }
  return {reinterpret_cast<uint64_t*>(map->l_addr + start), (end - start) / sizeof(uint64_t)};
}

// Not through memcpy, which would stop at the red zones between the variables.
void CopyUnwatched(uint64_t* to, const uint64_t* from, size_t count) {
  asm volatile("rep movsq" : "+D"(to), "+S"(from), "+c"(count) : : "memory");
}

}  // namespace

void ResetResidentImage(void* handle) {
  static const std::span statics = StaticsOf(handle);
  static const std::vector<uint64_t> initial = [] {
    std::vector<uint64_t> copy(statics.size());
    CopyUnwatched(copy.data(), statics.data(), statics.size());
    return copy;
  }();
  CopyUnwatched(statics.data(), initial.data(), statics.size());
}

}  // namespace sim
