// Four floats that are worked on together. The compiler makes vector instructions of them where the processor that it
// builds for has any, and plain ones elsewhere.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "base/vector.h"

namespace qm {

struct Int4 {
  typedef int32_t Lanes __attribute__((vector_size(16), aligned(4)));
  Lanes lanes;

  int32_t operator[](int lane) const { return lanes[lane]; }
  Int4 operator+(const Int4& other) const { return {lanes + other.lanes}; }
  Int4 operator-(const Int4& other) const { return {lanes - other.lanes}; }
  Int4 operator&(const Int4& other) const { return {lanes & other.lanes}; }
  Int4 operator|(const Int4& other) const { return {lanes | other.lanes}; }
  Int4 operator<<(uint32_t bits) const { return {lanes << static_cast<int32_t>(bits)}; }
};

struct Float4 {
  typedef float Lanes __attribute__((vector_size(16), aligned(4)));
  Lanes lanes;

  Float4() = default;
  Float4(float a, float b, float c, float d) : lanes{a, b, c, d} {}
  explicit Float4(float all) : lanes{all, all, all, all} {}
  explicit Float4(const Lanes& values) : lanes(values) {}
  explicit Float4(const Int4& values) : lanes(__builtin_convertvector(values.lanes, Lanes)) {}
  explicit Float4(const Color& color) { std::memcpy(&lanes, &color, sizeof lanes); }

  Color ToColor() const { return std::bit_cast<Color>(*this); }
  float operator[](int lane) const { return lanes[lane]; }
  float Alpha() const { return lanes[3]; }

  Float4 operator+(const Float4& other) const { return Float4(lanes + other.lanes); }
  Float4 operator-(const Float4& other) const { return Float4(lanes - other.lanes); }
  Float4 operator*(const Float4& other) const { return Float4(lanes * other.lanes); }
  Float4 operator/(const Float4& other) const { return Float4(lanes / other.lanes); }
  Float4 operator*(float factor) const { return *this * Float4(factor); }
  Float4& operator+=(const Float4& other) { return *this = *this + other; }
};

// Where a lane of `value` is not a number, both give the limit.
inline Float4 Min(const Float4& value, const Float4& limit) {
  return Float4(value.lanes < limit.lanes ? value.lanes : limit.lanes);
}
inline Float4 Max(const Float4& value, const Float4& limit) {
  return Float4(value.lanes > limit.lanes ? value.lanes : limit.lanes);
}
inline Float4 Clamp(const Float4& value, const Float4& low, const Float4& high) { return Min(Max(value, low), high); }

inline Float4 Lerp(const Float4& from, const Float4& to, const Float4& share) { return from + (to - from) * share; }

// The first three lanes of `rgb` and the last of `alpha`.
inline Float4 WithAlpha(const Float4& rgb, const Float4& alpha) {
  return Float4(__builtin_shufflevector(rgb.lanes, alpha.lanes, 0, 1, 2, 7));
}

// Lane k of element i of the result is lane i of rows[k].
inline std::array<Float4, 4> Transposed(const Float4* rows) {
  const auto low = [](const Float4& a, const Float4& b) {
    return Float4(__builtin_shufflevector(a.lanes, b.lanes, 0, 4, 1, 5));
  };
  const auto high = [](const Float4& a, const Float4& b) {
    return Float4(__builtin_shufflevector(a.lanes, b.lanes, 2, 6, 3, 7));
  };
  const Float4 evenLow = low(rows[0], rows[2]), evenHigh = high(rows[0], rows[2]);
  const Float4 oddLow = low(rows[1], rows[3]), oddHigh = high(rows[1], rows[3]);
  return {low(evenLow, oddLow), high(evenLow, oddLow), low(evenHigh, oddHigh), high(evenHigh, oddHigh)};
}

// The three conversions need lanes that have been limited: to what an integer holds, and for rounding to 2^22.
inline Int4 Truncate(const Float4& value) { return {__builtin_convertvector(value.lanes, Int4::Lanes)}; }

inline Int4 Floor(const Float4& value) {
  const Int4 whole = Truncate(value);
  return whole + Int4{value.lanes < Float4(whole).lanes};  // a true comparison is -1
}

inline Int4 RoundToEven(const Float4& value) {
  const Float4 noFraction(0x1.8p23f);  // floats of this size are whole numbers, one apart
  return std::bit_cast<Int4>(value + noFraction) - std::bit_cast<Int4>(noFraction);
}

}  // namespace qm
