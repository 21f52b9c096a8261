// The bits of a vertex's clip code, and the guard band within which the chip needs no clipping.
#pragma once

#include <bit>
#include <cstdint>

#include "base/float_bits.h"
#include "base/vector.h"

namespace qm {

inline constexpr uint32_t kClipRight = 0x1;   // x > w
inline constexpr uint32_t kClipLeft = 0x2;    // x < -w
inline constexpr uint32_t kClipTop = 0x4;     // y > w
inline constexpr uint32_t kClipBottom = 0x8;  // y < -w
inline constexpr uint32_t kClipNear = 0x10;   // z < -w
inline constexpr uint32_t kClipFar = 0x20;    // z > w
inline constexpr uint32_t kClipUser0 = 0x40;  // shifted left by the plane's number

// The coordinates are not finite, or have no image in the window. A primitive with such a vertex is dropped.
inline constexpr uint32_t kClipUndrawable = 0x1000;

inline constexpr uint32_t kClipSides = kClipRight | kClipLeft | kClipTop | kClipBottom;
inline constexpr uint32_t kClipFrustum = kClipSides | kClipNear | kClipFar;

// Stands for the OR of a batch's codes when all its vertices lie outside one plane.
inline constexpr uint32_t kClipAllOutside = ~0u;

// The planes of the view volume that clip coordinates lie outside of.
constexpr uint32_t FrustumCode(const Vec4& c) {
  const auto axis = [&](float v, uint32_t above, uint32_t below) {
    return (v > c.w ? above : 0) | (v < -c.w ? below : 0);
  };
  return axis(c.x, kClipRight, kClipLeft) | axis(c.y, kClipTop, kClipBottom) | axis(c.z, kClipFar, kClipNear);
}

inline constexpr float kGuardBand = 2047.0f;

// Magnitudes order like these patterns, with the infinities and NaN above every number.
constexpr uint32_t MagnitudeBits(float value) { return std::bit_cast<uint32_t>(value) & ~kFloatSignBit; }

constexpr bool InGuardBand(const Vec4& window) {
  return MagnitudeBits(window.x) <= MagnitudeBits(kGuardBand) && MagnitudeBits(window.y) <= MagnitudeBits(kGuardBand);
}

constexpr bool IsFinite(float value) { return MagnitudeBits(value) < kFloatExponentMask; }
constexpr bool IsFinite(const Vec4& v) { return IsFinite(v.x) && IsFinite(v.y) && IsFinite(v.z) && IsFinite(v.w); }

}  // namespace qm
