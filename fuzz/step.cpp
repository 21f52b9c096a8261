/*
 * Every draw goes through Byte, which hands out a step's first 15 bytes in order and then the top
 * byte of the noise, so equal steps give equal values.
 */
#include "fuzz/step.h"

#include <cmath>
#include <limits>

namespace fuzz {
namespace {

constexpr int kTameBytes = 250;  // a byte from here up announces a wild value
constexpr int kWildInNoise[] = {0, 0, 0, 0, 0, 6, 16, 64};

}  // namespace

// The generator would stay at 0 for good; the added 1 and the odd factor keep the seed off it.
Step::Step(std::span<const uint8_t, kStepBytes> bytes)
    : bytes_(bytes.first(kStepBytes - 1)),
      noise_((bytes.back() + 1u) * 0x9E3779B1u),
      wildInNoise_(kWildInNoise[bytes.back() % std::size(kWildInNoise)]) {}

uint32_t Step::Noise() {
  noise_ ^= noise_ << 13;
  noise_ ^= noise_ >> 17;
  noise_ ^= noise_ << 5;
  return noise_;
}

uint8_t Step::Byte() {
  if (bytes_.empty()) return static_cast<uint8_t>(Noise() >> 24);
  const uint8_t byte = bytes_.front();
  bytes_ = bytes_.subspan(1);
  return byte;
}

int Step::Below(int count) {
  const int low = Byte();
  return (count <= kTameBytes ? low : low | Byte() << 8) % count;
}

double Step::Real(double low, double high) {
  constexpr int kGrades = 200;
  const int grade = Below(kTameBytes);
  // Grades 0 to 199 cover the range in steps of 1/200 short of its end. The other 50 give an end
  // or the middle: 200 % 3 is 2, which is `high`.
  return std::lerp(low, high, grade < kGrades ? static_cast<double>(grade) / kGrades : grade % 3 / 2.0);
}

bool Step::IsWild() {
  if (bytes_.empty()) return wildInNoise_ > 0 && Byte() < wildInNoise_;
  // A tame byte stays in place to serve as the next value; only a wild one is used up, and it is
  // never 0.
  return bytes_.front() >= kTameBytes && Byte();
}

double Step::WildInteger() {
  const double power = std::ldexp(1, OneIn(4) ? 31 : Below(32));
  return Pick({power, power - 1, power + 1, power + 2, -power, 1 - power});
}

double Step::WildReal() {
  using Float = std::numeric_limits<float>;
  const double sign = OneIn(2) ? -1 : 1;
  switch (Below(5)) {
    case 0: return Float::quiet_NaN();
    case 1: return sign * Float::infinity();
    case 2: return sign * Pick<double>({0, Float::denorm_min(), Float::min(), Float::max(), 1e-300, 1e300});
    case 3: return std::ldexp(sign, Between(-124, 124));
    default: return WildInteger();
  }
}

}  // namespace fuzz
