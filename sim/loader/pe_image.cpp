/*
 * Maps a 32-bit Windows DLL from its file and makes it ready for calls. The constructor copies
 * each section to its address, then adjusts words for the real base, fills in the import addresses
 * and collects the exports. Only after that does it take snapshots of the writable sections and
 * protect the others, so ResetData restores a state that is already relocated and bound. Reads
 * from the file go through CopyOut, which checks them against its size.
 */
#include "sim/loader/pe_image.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <span>

#include "sim/misuse.h"
#include "wire/escape.h"

namespace sim {
namespace {

// The word here gives the file offset of the signature.
constexpr size_t kHeaderPointerOffset = 0x3C;
constexpr uint32_t kSignature = 0x4550;  // "PE"
constexpr uint16_t kMachineI386 = 0x14C;
constexpr uint32_t kSectionExecutable = 0x20000000, kSectionWritable = 0x80000000;
enum DirectoryIndex { kExports = 0, kImports = 1, kRelocations = 5 };

// Read straight from the file, so the order and sizes of the fields are fixed. Its 24 bytes also
// set where the image header starts.
struct FileHeader {
  uint32_t signature;
  uint16_t machine, sectionCount;
  uint32_t unused[3];
  uint16_t imageHeaderBytes, flags;
};

// It follows the file header, and is followed by the directories.
struct ImageHeader {
  uint32_t unused0[4];
  uint32_t entryPoint;
  uint32_t unused1[2];
  uint32_t preferredBase;
  uint32_t unused2[6];
  uint32_t imageBytes;
  uint32_t unused3[9];
};

struct SectionHeader {
  char name[8];
  uint32_t bytes, address, fileBytes, fileOffset;
  uint32_t unused[3];
  uint32_t flags;
};

struct ImportDescriptor {
  uint32_t names;
  uint32_t unused[2];
  uint32_t library, addresses;
};

struct ExportDirectory {
  uint32_t unused[6];
  uint32_t nameCount, functions, names, ordinals;
};

std::vector<char> ReadFile(const char* path) {
  // Opened at its end, so that tellg gives the size.
  std::ifstream stream(path, std::ios::binary | std::ios::ate);
  if (!stream) ReportFatal("cannot read %s", path);
  std::vector<char> file(static_cast<size_t>(stream.tellg()));
  stream.seekg(0).read(file.data(), std::ssize(file));
  return file;
}

void CopyOut(void* to, const std::vector<char>& file, size_t offset, size_t bytes) {
  // The first test keeps the subtraction from wrapping. With 1000 bytes, offset 900 and a length
  // of 200 fail, since only 100 are left.
  if (offset > file.size() || bytes > file.size() - offset) ReportFatal("the DLL is cut short");
  std::memcpy(to, file.data() + offset, bytes);
}

template <class T>
T Read(const std::vector<char>& file, size_t offset) {
  T value;
  CopyOut(&value, file, offset, sizeof value);
  return value;
}

}  // namespace

PeImage::PeImage(const char* path, const Resolver& resolve) {
  const std::vector<char> file = ReadFile(path);
  const size_t fileHeaderOffset = Read<uint32_t>(file, kHeaderPointerOffset);
  const auto fileHeader = Read<FileHeader>(file, fileHeaderOffset);
  if (fileHeader.signature != kSignature || fileHeader.machine != kMachineI386) {
    ReportFatal("%s is not for 32-bit Windows", path);
  }
  const size_t imageHeaderOffset = fileHeaderOffset + sizeof fileHeader;
  const auto header = Read<ImageHeader>(file, imageHeaderOffset);
  const auto directory = [&](DirectoryIndex index) {
    // A directory takes 8 bytes and the header 96, so the relocations, index 5, are found 136
    // bytes after the header's start.
    return Read<Directory>(file, imageHeaderOffset + sizeof header + index * sizeof(Directory));
  };

  range_.emplace(header.imageBytes);
  range_->MapMemory(0, header.imageBytes);
  std::vector<SectionHeader> sections;
  for (size_t i = 0; i < fileHeader.sectionCount; ++i) {
    // Uses the size that the file states, because the directories lie between the image header and
    // the sections.
    const size_t offset = imageHeaderOffset + fileHeader.imageHeaderBytes + i * sizeof(SectionHeader);
    const SectionHeader& section = sections.emplace_back(Read<SectionHeader>(file, offset));
    // A section of 0x3000 bytes with 0x1000 in the file gets those 0x1000, and the rest stays as
    // it was mapped.
    CopyOut(At<void>(section.address), file, section.fileOffset, std::min(section.bytes, section.fileBytes));
  }

  Relocate(directory(kRelocations), header.preferredBase);
  BindImports(directory(kImports), resolve);
  ReadExports(directory(kExports));
  entryPoint_ = At<void>(header.entryPoint);

  for (const SectionHeader& section : sections) {
    std::byte* const start = At<std::byte>(section.address);
    if (section.flags & kSectionWritable) {
      snapshots_.push_back({start, {start, start + section.bytes}});
    } else {
      mprotect(start, section.bytes, PROT_READ | (section.flags & kSectionExecutable ? PROT_EXEC : 0));
    }
  }
}

void PeImage::ResetData() {
  // The image does not move, so addresses taken from the exports stay valid.
  for (const Snapshot& snapshot : snapshots_) std::ranges::copy(snapshot.bytes, snapshot.start);
}

// The table has a block for each page: its address and the block's size, then a type and an offset for each word.
void PeImage::Relocate(const Directory& relocations, uint32_t preferredBase) {
  constexpr unsigned kTypeShift = 12, kWholeWord = 3;
  // Wraps on purpose when the base is lower than preferred: for 0x08000000 instead of 0x10000000
  // it is 0xF8000000, which turns 0x10001234 into 0x08001234.
  const uint32_t shift = qm::ToWireAddress(range_->start()) - preferredBase;
  for (uint32_t position = 0; position < relocations.size;) {
    const Directory block = *At<Directory>(relocations.address + position);
    const auto* entries = At<uint16_t>(relocations.address + position + sizeof block);
    // The size includes the 8-byte block header, so a block of 16 bytes has 4 entries.
    for (uint16_t entry : std::span(entries, (block.size - sizeof block) / sizeof *entries)) {
      // With pages of 4096 bytes, entry 0x3A10 has type 3 and offset 0xA10. Other types are
      // skipped, such as the type 0 that pads a block.
      if (entry >> kTypeShift != kWholeWord) continue;
      void* const place = At<void>(block.address + entry % kPageBytes);
      uint32_t word;
      // A word may lie at any address, so it is copied rather than read through a pointer.
      std::memcpy(&word, place, sizeof word);
      word += shift;
      std::memcpy(place, &word, sizeof word);
    }
    position += block.size;
  }
}

void PeImage::BindImports(const Directory& imports, const Resolver& resolve) {
  constexpr uint32_t kHintBytes = 2;
  for (const auto* library = At<ImportDescriptor>(imports.address); library->library != 0; ++library) {
    uint32_t* address = At<uint32_t>(library->addresses);
    // The names and the addresses are parallel tables. Each name entry leads to a 2-byte hint with
    // the text right after it.
    for (const auto* name = At<uint32_t>(library->names); *name != 0; ++name) {
      *address++ = qm::ToWireAddress(resolve(At<char>(library->library), At<char>(*name + kHintBytes)));
    }
  }
}

void PeImage::ReadExports(const Directory& exports) {
  const auto& table = *At<ExportDirectory>(exports.address);
  for (uint32_t i = 0; i < table.nameCount; ++i) {
    // Name i has ordinal i, which is the index into the functions: a name whose ordinal is 2 gets
    // the third function.
    const uint32_t function = At<uint32_t>(table.functions)[At<uint16_t>(table.ordinals)[i]];
    exports_[At<char>(At<uint32_t>(table.names)[i])] = At<void>(function);
  }
}

}  // namespace sim
