// The chip's own registers.
#pragma once

#include <array>
#include <cstdint>

#include "wire/registers.h"

namespace sim {

class RegisterFile {
 public:
  // The fill mask starts with all bits set, the other registers at zero.
  RegisterFile() { values_[qm::RegFillMask] = ~0u; }

  // Set and Get do not ask this, as any uint8_t fits the array; whoever writes registers from a
  // stream has to.
  static bool Exists(unsigned reg) {
    return (reg >= qm::kFirstStateReg && reg <= qm::kLastStateReg) || reg == qm::RegIdleFirst ||
           reg == qm::RegIdleSecond || reg == qm::RegFillMask;
  }

  void Set(uint8_t reg, uint32_t value) { values_[reg] = value; }
  uint32_t Get(uint8_t reg) const { return values_[reg]; }

  template <class T = uint32_t>
  T Get(qm::Field field) const {
    return field.Get<T>(values_[field.reg]);
  }

 private:
  std::array<uint32_t, 256> values_{};
};

}  // namespace sim
