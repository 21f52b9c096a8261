// How the parts of the chip give up on a packet. It never leaves Chip::Execute.
#pragma once

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace sim {

class ChipFault : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline std::string HexWord(uint32_t word) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08x", word);
  return text;
}

}  // namespace sim
