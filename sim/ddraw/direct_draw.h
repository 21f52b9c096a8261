// What DirectDraw keeps for the process.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace sim {

// A COM object outlives its last reference, so that a call on it can be reported instead of crashing.
struct ComObject {
  enum class Kind { kDirectDraw, kSurface, kClipper };

  explicit ComObject(Kind objectKind) : kind(objectKind) {}
  virtual ~ComObject() = default;

  const Kind kind;
  uint32_t references = 1;
};

struct DirectDraw {
  template <class Object, class... Args>
  Object* Make(Args... args) {
    return static_cast<Object*>(objects.emplace_back(std::make_unique<Object>(args...)).get());
  }

  int CountAlive(ComObject::Kind kind) const {
    int count = 0;
    for (const auto& object : objects) count += object->kind == kind && object->references > 0;
    return count;
  }

  std::vector<std::unique_ptr<ComObject>> objects;
  bool hasPrimary = false;
  uint32_t losses = 0;       // A surface that was last restored at a lower count is lost.
  uint32_t modeChanges = 0;  // One that was made at a lower count is lost for good.
};

}  // namespace sim
