// A 32-bit Windows DLL, mapped into this 32-bit process.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "sim/kernel/mapping.h"

namespace sim {

class PeImage {
 public:
  using Resolver = std::function<void*(const std::string& library, const std::string& name)>;

  // Maps the sections, relocates them and binds the imports. Nothing of the DLL runs.
  PeImage(const char* path, const Resolver& resolve);

  const std::map<std::string, void*>& exports() const { return exports_; }
  void* entryPoint() const { return entryPoint_; }

  // Puts every writable section back as it was when the image was mapped.
  void ResetData();

 private:
  struct Directory {
    uint32_t address, size;
  };
  struct Snapshot {
    std::byte* start;
    std::vector<std::byte> bytes;
  };

  template <class T>
  T* At(uint32_t relativeAddress) const {
    return reinterpret_cast<T*>(range_->start() + relativeAddress);
  }

  void Relocate(const Directory& relocations, uint32_t preferredBase);
  void BindImports(const Directory& imports, const Resolver& resolve);
  void ReadExports(const Directory& exports);

  std::optional<LowRange> range_;
  std::map<std::string, void*> exports_;
  void* entryPoint_ = nullptr;
  std::vector<Snapshot> snapshots_;
};

}  // namespace sim
