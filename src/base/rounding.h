// Conversions from floating point to integers. Each is defined for every input, and gives the same answer whether the
// compiler computes with the x87's long registers or with SSE.
#pragma once

#include <cfloat>
#include <cstdint>

#include "os/calling_convention.h"

namespace qm {

// Drops the excess precision of an x87 register, so that the value is one that a float can hold.
QM_INLINE float ToSingle(float value) {
  if constexpr (FLT_EVAL_METHOD != 0) asm("" : "+m"(value));
  return value;
}

// To the nearest integer, ties to even. Exact below 2^22; a larger magnitude or a NaN gives some value in
// [-2^22, 2^22).
QM_INLINE int32_t RoundToInt(float value) {
  constexpr float kUnitsInLastPlace = 12582912.0f;  // 1.5 x 2^23
  constexpr int32_t kMantissa = 0x7FFFFF;
  constexpr int32_t kMantissaOfZero = 0x400000;
  return (__builtin_bit_cast(int32_t, ToSingle(ToSingle(value) + kUnitsInLastPlace)) & kMantissa) - kMantissaOfZero;
}

// Toward zero, saturating. A NaN gives the lowest integer.
QM_INLINE int32_t TruncToInt(double value) {
  if (value >= 0x1p31) return INT32_MAX;
  return value > -0x1p31 ? static_cast<int32_t>(value) : INT32_MIN;
}

QM_INLINE int32_t TruncToInt(float value) {
  value = ToSingle(value);
  if (value >= 0x1p31f) return INT32_MAX;
  return value > -0x1p31f ? static_cast<int32_t>(value) : INT32_MIN;
}

QM_INLINE int64_t TruncToInt64(double value) {
  if (value >= 0x1p63) return INT64_MAX;
  return value > -0x1p63 ? static_cast<int64_t>(value) : INT64_MIN;
}

// To the nearest integer, ties to even, saturating. A NaN gives the lowest integer.
QM_INLINE int64_t RoundToInt64(double value) {
  const int64_t whole = TruncToInt64(value);
  if (!(value > -0x1p52 && value < 0x1p52)) return whole;
  const double rest = value - static_cast<double>(whole);
  if (rest > -0.5 && rest < 0.5) return whole;
  if ((rest == 0.5 || rest == -0.5) && whole % 2 == 0) return whole;
  return rest > 0 ? whole + 1 : whole - 1;
}

// To the nearest integer, ties away from zero, saturating. A NaN gives the lowest integer.
QM_INLINE int32_t RoundHalfAway(double value) { return TruncToInt(value < 0 ? value - 0.5 : value + 0.5); }

// Downward, saturating. A NaN gives the lowest integer.
QM_INLINE int32_t FloorToInt(float value) {
  value = ToSingle(value);
  const int32_t whole = TruncToInt(value);
  return whole != INT32_MIN && static_cast<float>(whole) > value ? whole - 1 : whole;
}

}  // namespace qm
