// Small vectors and colours of floats.
#pragma once

#include "os/calling_convention.h"

namespace qm {

struct Vec3 {
  float x, y, z;

  // Compares as floats do: -0 equals 0, and a vector holding a NaN is unequal even to itself.
  bool operator==(const Vec3&) const = default;
};

struct Vec4 {
  float x, y, z, w;

  // An index above 3 is not refused; it falls through to w.
  QM_INLINE constexpr float& operator[](unsigned i) { return i == 0 ? x : i == 1 ? y : i == 2 ? z : w; }
  QM_INLINE constexpr float operator[](unsigned i) const { return i == 0 ? x : i == 1 ? y : i == 2 ? z : w; }
  QM_INLINE constexpr Vec3 xyz() const { return {x, y, z}; }
  bool operator==(const Vec4&) const = default;
};

// The range of the channels is the holder's to state: 0..1, 0..255, or 0..a colour buffer's maximum.
struct Color {
  float r, g, b, a;

  QM_INLINE constexpr float& operator[](unsigned i) { return i == 0 ? r : i == 1 ? g : i == 2 ? b : a; }
  QM_INLINE constexpr float operator[](unsigned i) const { return i == 0 ? r : i == 1 ? g : i == 2 ? b : a; }
  bool operator==(const Color&) const = default;
};

QM_INLINE constexpr Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
QM_INLINE constexpr Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
QM_INLINE constexpr Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
QM_INLINE constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Perpendicular to both inputs, and the order matters: x axis by y axis gives (0, 0, 1), y axis by
// x axis gives (0, 0, -1).
QM_INLINE constexpr Vec3 Cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

QM_INLINE constexpr Vec4 operator+(Vec4 a, Vec4 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
QM_INLINE constexpr Vec4 operator-(Vec4 a, Vec4 b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
QM_INLINE constexpr Vec4 operator*(Vec4 a, float s) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
QM_INLINE constexpr float Dot(Vec4 a, Vec4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

QM_INLINE constexpr Color operator+(Color p, Color q) { return {p.r + q.r, p.g + q.g, p.b + q.b, p.a + q.a}; }
QM_INLINE constexpr Color operator-(Color p, Color q) { return {p.r - q.r, p.g - q.g, p.b - q.b, p.a - q.a}; }
// Channel by channel, so the ranges multiply too. A factor in 0..1 keeps the other's range, while
// two colours in 0..255 could reach 65025.
QM_INLINE constexpr Color operator*(Color p, Color q) { return {p.r * q.r, p.g * q.g, p.b * q.b, p.a * q.a}; }
QM_INLINE constexpr Color operator*(Color p, float s) { return {p.r * s, p.g * s, p.b * s, p.a * s}; }

// Limits a number to [low, high]. A NaN gives `low`.
template <class T>
QM_INLINE constexpr T Clamp(T value, T low, T high) {
  // The test against `low` comes first and is written so that a NaN fails it. Asking `value < low`
  // instead would send a NaN on to `high`.
  return value > low ? (value < high ? value : high) : low;
}

// Alpha gets the same limits as the other channels, and a NaN in one channel becomes `low` without
// touching the rest.
QM_INLINE constexpr Color Clamp(Color c, float low, float high) {
  return {Clamp(c.r, low, high), Clamp(c.g, low, high), Clamp(c.b, low, high), Clamp(c.a, low, high)};
}

template <class T>
QM_INLINE constexpr T Min(T a, T b) {
  // Equal or unordered arguments give `a`, so the order counts with a NaN: Min(NaN, 1) is NaN, but
  // Min(1, NaN) is 1.
  return b < a ? b : a;
}

template <class T>
QM_INLINE constexpr T Max(T a, T b) {
  // Gives `a` on a tie or a NaN, as Min does.
  return a < b ? b : a;
}

}  // namespace qm
