// The encoder's arithmetic. Every operation is rounded to a 24-bit mantissa, so that an image gives the same blocks
// whether the x87 or SSE computes them.
#pragma once

#include <bit>
#include <cstdint>

#include "base/rounding.h"

namespace qm::dxt {

template <class Storage>
class Rounded {
 public:
  Rounded() = default;
  // The value must fit the mantissa.
  template <class Number>
  QM_INLINE constexpr Rounded(Number exact)
      : value_(static_cast<Storage>(exact)) {}  // NOLINT(google-explicit-constructor)

  QM_INLINE static Rounded Nearest(Storage value) { return Round(value); }
  QM_INLINE constexpr Storage value() const { return value_; }

  QM_INLINE friend Rounded operator+(Rounded a, Rounded b) { return Round(a.value_ + b.value_); }
  QM_INLINE friend Rounded operator-(Rounded a, Rounded b) { return Round(a.value_ - b.value_); }
  QM_INLINE friend Rounded operator*(Rounded a, Rounded b) { return Round(a.value_ * b.value_); }
  QM_INLINE friend Rounded operator/(Rounded a, Rounded b) { return Round(a.value_ / b.value_); }
  QM_INLINE Rounded operator-() const { return -value_; }
  QM_INLINE void operator+=(Rounded other) { *this = *this + other; }

  QM_INLINE friend bool operator<(Rounded a, Rounded b) { return a.value_ < b.value_; }
  QM_INLINE friend bool operator>(Rounded a, Rounded b) { return a.value_ > b.value_; }
  QM_INLINE friend bool operator<=(Rounded a, Rounded b) { return a.value_ <= b.value_; }
  QM_INLINE friend bool operator>=(Rounded a, Rounded b) { return a.value_ >= b.value_; }

 private:
  QM_INLINE static float Round(float value) { return ToSingle(value); }

  // To nearest, ties to even.
  QM_INLINE static double Round(double value) {
    constexpr unsigned kExtraBits = 53 - 24;
    constexpr uint64_t kUnit = uint64_t{1} << kExtraBits;
    const auto bits = std::bit_cast<uint64_t>(value);
    return std::bit_cast<double>((bits + (kUnit / 2 - 1) + (bits >> kExtraBits & 1)) & ~(kUnit - 1));
  }

  Storage value_;
};

using Real = Rounded<float>;
using WideReal = Rounded<double>;  // The same precision, with room for huge powers.

inline constexpr unsigned kChannels = 3;

// Red, green and blue.
struct Triple {
  Real channel[kChannels];

  QM_INLINE constexpr Real& operator[](unsigned c) { return channel[c]; }
  QM_INLINE constexpr Real operator[](unsigned c) const { return channel[c]; }

  QM_INLINE friend Triple operator+(Triple a, Triple b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
  QM_INLINE friend Triple operator-(Triple a, Triple b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
  QM_INLINE friend Triple operator*(Triple a, Real k) { return {a[0] * k, a[1] * k, a[2] * k}; }
  QM_INLINE friend Triple operator/(Triple a, Real k) { return {a[0] / k, a[1] / k, a[2] / k}; }
  QM_INLINE friend Real Dot(Triple a, Triple b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
};

}  // namespace qm::dxt
