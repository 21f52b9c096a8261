// Whole numbers of steps: how many steps cover a length, and the length rounded up to a whole number of them.
#pragma once

#include <concepts>
#include <type_traits>

namespace qm {

// For a length of at least 0 and a step of at least 1.
template <std::integral T>
constexpr T DivideRoundingUp(T length, std::type_identity_t<T> step) {
  return (length + step - 1) / step;
}

template <std::integral T>
constexpr T RoundUp(T length, std::type_identity_t<T> step) {
  return DivideRoundingUp(length, step) * step;
}

}  // namespace qm
