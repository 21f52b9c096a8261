// Vectors at unit length, exactly and approximately. A length of zero or NaN gives the zero vector.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

#include "base/rounding.h"
#include "base/vector.h"

namespace qm {

inline Vec3 UnitVector(const Vec3& v) {
  const float square = Dot(v, v);
  return square > 0 ? v * (1 / std::sqrt(square)) : Vec3{0, 0, 0};
}

// Good to about four parts in a million, without a square root or a division.
inline Vec3 VecNormalize3(const Vec3& v) {
  const float square = ToSingle(Dot(v, v));
  if (!(square > 0)) return {0, 0, 0};
  if (square == 1) return v;

  // An estimate of 1 / sqrt from the exponent bits, then two Newton steps folded into one expression.
  constexpr uint32_t kEstimateBias = 0x5F375A00;
  const float estimate = std::bit_cast<float>(kEstimateBias - (std::bit_cast<uint32_t>(square) >> 1));
  const float d = square * estimate * estimate;
  const float f = 3 - d;
  return v * (estimate * f * (12 - d * f * f) / 16);
}

}  // namespace qm
