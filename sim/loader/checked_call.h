// Calls an entry point as a Windows program may, and looks at what it leaves behind.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "api/gl_types.h"

namespace sim {

// The x87's control word, and which of its registers are in use.
uint32_t FloatingPointState();

// Pushes the words on a stack that lies `skew` bytes off a 16-byte boundary, and calls. Zero if the entry removed
// exactly those words and kept the registers that it has to. Only in the 32-bit build.
extern "C" uint32_t CallWithWords(void* entry, const uint32_t* words, uint32_t count, uint32_t skew);

// False if the stack, a kept register or the floating-point unit is not as it should be afterwards.
template <class Result, class... Args>
[[nodiscard]] bool CheckedCall([[maybe_unused]] uint32_t skew, Result(GLAPIENTRY* entry)(Args...),
                               std::type_identity_t<Args>... args) {
  const uint32_t before = FloatingPointState();
#ifdef __i386__
  std::vector<uint32_t> words;
  [[maybe_unused]] const auto push = [&](auto argument) {
    const size_t place = words.size();
    words.resize(place + (sizeof argument + 3) / 4);
    std::memcpy(&words[place], &argument, sizeof argument);
  };
  (push(args), ...);
  if (CallWithWords(reinterpret_cast<void*>(entry), words.data(), words.size(), skew) != 0) return false;
#else
  entry(args...);
#endif
  return FloatingPointState() == before;
}

}  // namespace sim
