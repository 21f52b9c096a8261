// An input is a row of steps of equal size, so that a change to one leaves the meaning of the others alone. A step's
// bytes answer the choices of one action. When they run out, noise that is seeded by the last of them goes on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <span>

namespace fuzz {

inline constexpr size_t kStepBytes = 16;

class Step {
 public:
  explicit Step(std::span<const uint8_t, kStepBytes> bytes);

  // For a count of up to 65536.
  int Below(int count);
  int Between(int low, int high) { return low + Below(high - low + 1); }
  bool OneIn(int count) { return Below(count) == count - 1; }
  // Both ends and the middle come up often.
  double Real(double low, double high);

  template <class Range>
  auto Pick(const Range& choices) {
    return std::data(choices)[Below(static_cast<int>(std::size(choices)))];
  }
  template <class T>
  T Pick(std::initializer_list<T> choices) {
    return Pick(std::span(choices));
  }

  // Whether the next value is to be a wild one, as about one in forty is. In noise that depends on the seed.
  bool IsWild();
  // At or beside a power of two, of either sign.
  double WildInteger();
  // The same, or tiny, huge, infinite or not a number.
  double WildReal();

  uint32_t Noise();

 private:
  uint8_t Byte();

  std::span<const uint8_t> bytes_;
  uint32_t noise_;
  int wildInNoise_;  // out of 256
};

}  // namespace fuzz
