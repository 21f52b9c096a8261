// The pixels of a surface as the chip addresses them: from one of its tiles, to the right and downward.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sim/chip/chip.h"

namespace sim {

class SurfaceWindow {
 public:
  // Faults unless the offset is a tile of a live surface with this pitch. The name is for messages.
  SurfaceWindow(ChipBus& bus, const char* name, uint32_t cardOffset, uint32_t pitchBytes, bool is32Bit);

  bool Is32Bit() const { return bytesPerPixel_ == 4; }

  // Both fault outside the surface.
  uint32_t Read(uint32_t x, uint32_t y) const;
  void Write(uint32_t x, uint32_t y, uint32_t value) const;

 private:
  std::byte* Address(uint32_t x, uint32_t y) const;

  const char* name_;
  uint32_t bytesPerPixel_;
  std::byte* origin_;
  size_t stride_;
  uint32_t width_, height_;
};

}  // namespace sim
