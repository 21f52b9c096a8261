// A colour inside the chip: four channels from 0 to 1.
#pragma once

#include <cstdint>

namespace sim {

// Arithmetic works on each channel, alpha included, and does not clamp: a sum may pass 1 and a
// difference may fall below 0 until Clamped is called.
struct Shade {
  float r = 0, g = 0, b = 0, a = 0;

  static Shade All(float value) { return {value, value, value, value}; }

  static Shade FromBytes(uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha) {
    return {Unit(red), Unit(green), Unit(blue), Unit(alpha)};
  }

  static Shade FromArgb(uint32_t word) {
    // Alpha is the top byte, then red, green and blue: 0xff800000 gives an alpha of 1 and a red of
    // 128 / 255. The shifts bind before the masks.
    return FromBytes(word >> 16 & 0xff, word >> 8 & 0xff, word & 0xff, word >> 24);
  }

  Shade Clamped() const { return {Clamp(r), Clamp(g), Clamp(b), Clamp(a)}; }
  Shade Inverted() const { return {1 - r, 1 - g, 1 - b, 1 - a}; }
  Shade WithAlpha(float alpha) const { return {r, g, b, alpha}; }

  friend Shade operator+(Shade x, Shade y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
  friend Shade operator-(Shade x, Shade y) { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }
  friend Shade operator*(Shade x, Shade y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
  friend Shade operator*(Shade x, float k) { return {x.r * k, x.g * k, x.b * k, x.a * k}; }

  // A NaN becomes 0.
  static float Clamp(float value) { return value > 0 ? (value < 1 ? value : 1) : 0; }

 private:
  // Dividing by 255, not 256, makes a full byte exactly 1.
  static float Unit(uint32_t byte) { return static_cast<float>(byte) / 255; }
};

// From `from` at a weight of 0 to `to` at 1.
inline Shade Mix(Shade from, Shade to, float weight) { return from + (to - from) * weight; }

}  // namespace sim
