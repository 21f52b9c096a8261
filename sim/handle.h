// Handles are small numbers, so that they fit a 32-bit word of an escape block. None is ever used twice.
#pragma once

#include <cstdint>

namespace sim {

template <class Handle>
Handle HandleOf(uint32_t number) {
  return reinterpret_cast<Handle>(uintptr_t{number});
}

inline uint32_t NumberOf(const void* handle) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(handle)); }

// Not thread-safe: call it with the system locked.
inline uint32_t NewHandleNumber() {
  static uint32_t last = 0x10000;
  return last += 4;
}

template <class Handle>
Handle NewHandle() {
  return HandleOf<Handle>(NewHandleNumber());
}

}  // namespace sim
