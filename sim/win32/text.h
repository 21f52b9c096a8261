// Strings across the Win32 interface.
#pragma once

#include <strings.h>

#include <string>

namespace sim {

inline bool SameName(const std::string& left, const char* right) { return strcasecmp(left.c_str(), right) == 0; }

// Copies as much as fits before a terminating zero, and returns that length.
inline int CopyOut(const std::string& text, char* buffer, int size) {
  if (size <= 0) return 0;
  const size_t length = text.copy(buffer, size - 1);
  buffer[length] = '\0';
  return static_cast<int>(length);
}

}  // namespace sim
