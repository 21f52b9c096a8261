// A run of bits inside a 32-bit word of a wire format.
#pragma once

#include <cstdint>

namespace qm {

struct BitField {
  unsigned shift;
  unsigned width = 1;

  constexpr uint32_t Max() const { return ~0u >> (32 - width); }
  constexpr uint32_t Mask() const { return Max() << shift; }

  template <class T = uint32_t>
  constexpr T Get(uint32_t word) const {
    return static_cast<T>(word >> shift & Max());
  }

  // The value moved to its place; bits that do not fit are dropped.
  template <class T>
  constexpr uint32_t Encode(T value) const {
    return (static_cast<uint32_t>(value) & Max()) << shift;
  }

  template <class T>
  constexpr void Set(uint32_t& word, T value) const {
    word = (word & ~Mask()) | Encode(value);
  }
};

}  // namespace qm
