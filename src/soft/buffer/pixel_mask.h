// Mask words: one bit for each of 32 consecutive pixels, the first in the top bit.
#pragma once

#include <bit>
#include <cstdint>

namespace qm {

inline constexpr int32_t kPixelsPerMaskWord = 32;

constexpr uint32_t PixelBit(int32_t index) { return 0x80000000u >> index; }

// The bits of the first `count` pixels, where `count` is at least 1.
constexpr uint32_t FirstPixels(int32_t count) { return count < kPixelsPerMaskWord ? ~(~0u >> count) : ~0u; }

// Calls visit(first, count) for each run of set bits.
template <class Visit>
void ForEachRun(uint32_t bits, Visit visit) {
  while (bits != 0) {
    const int32_t first = std::countl_zero(bits);
    const int32_t count = std::countl_one(bits << first);
    visit(first, count);
    bits &= ~FirstPixels(first + count);
  }
}

// Calls visit(index) for each set bit.
template <class Visit>
void ForEachPixel(uint32_t bits, Visit visit) {
  ForEachRun(bits, [&](int32_t first, int32_t count) {
    for (int32_t index = first; index < first + count; ++index) visit(index);
  });
}

// The set bits for which keep(index) holds.
template <class Keep>
uint32_t KeepPixels(uint32_t bits, Keep keep) {
  uint32_t kept = bits;
  ForEachPixel(bits, [&](int32_t index) {
    if (!keep(index)) kept &= ~PixelBit(index);
  });
  return kept;
}

}  // namespace qm
