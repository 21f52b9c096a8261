// The encoder's arithmetic. Every operation is rounded to single precision, so that an image gives the same blocks
// whether the x87 or SSE computes them.
#pragma once

#include "base/rounding.h"

namespace qm::dxt {

class Real {
 public:
  Real() = default;
  // The value must fit the mantissa.
  template <class Number>
  QM_INLINE constexpr Real(Number exact) : value_(static_cast<float>(exact)) {}  // NOLINT(google-explicit-constructor)

  QM_INLINE constexpr float value() const { return value_; }

  QM_INLINE friend Real operator+(Real a, Real b) { return ToSingle(a.value_ + b.value_); }
  QM_INLINE friend Real operator-(Real a, Real b) { return ToSingle(a.value_ - b.value_); }
  QM_INLINE friend Real operator*(Real a, Real b) { return ToSingle(a.value_ * b.value_); }
  QM_INLINE friend Real operator/(Real a, Real b) { return ToSingle(a.value_ / b.value_); }
  QM_INLINE Real operator-() const { return -value_; }
  QM_INLINE void operator+=(Real other) { *this = *this + other; }

  QM_INLINE friend bool operator<(Real a, Real b) { return a.value_ < b.value_; }
  QM_INLINE friend bool operator>(Real a, Real b) { return a.value_ > b.value_; }
  QM_INLINE friend bool operator<=(Real a, Real b) { return a.value_ <= b.value_; }
  QM_INLINE friend bool operator>=(Real a, Real b) { return a.value_ >= b.value_; }

 private:
  float value_;
};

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
