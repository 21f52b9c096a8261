// The linear aperture, through which the processor reaches surfaces in video memory. It is a row of windows, the first
// of which is the primary surface. Each is aimed at a surface by one word of the chip's register area.
#pragma once

#include <cstdint>

namespace qm {

inline constexpr unsigned kApertureWindowShift = 24;
inline constexpr uint32_t kApertureWindowBytes = 1u << kApertureWindowShift;

// The windows that the driver aims itself.
inline constexpr uint32_t kColorWindow = 1;
inline constexpr uint32_t kDepthWindow = 3;

// Rows of every window but the primary's are this many pixels apart, whatever the surface's own pitch.
inline constexpr uint32_t kApertureRowPixels = 2048;

// Index in the register area of the word that describes a window.
constexpr uint32_t ApertureRegister(uint32_t window) { return 0x12310 + window; }

// Surfaces are made of tiles, and start on one.
inline constexpr uint32_t kTileRowBytes = 128;
inline constexpr uint32_t kTileRows = 16;
inline constexpr uint32_t kTileBytes = kTileRowBytes * kTileRows;

// The word that describes a window.
struct TileWord {
  static constexpr uint32_t kOffsetMask = 0xFFFFF;
  static constexpr unsigned kOffsetShift = 6;  // the offset is counted in units of 64 bytes
  static constexpr unsigned kPitchPosition = 20;
  static constexpr uint32_t kPitchMask = 0x3F;
  static constexpr uint32_t k32BitPixels = 1u << 30;
  static constexpr uint32_t kEnabled = 1u << 31;
  static constexpr uint32_t kMaxPitch = kPitchMask * kTileRowBytes;

  // The pitch, in bytes, is rounded up to whole tiles.
  static constexpr TileWord Describing(uint32_t offset, uint32_t pitch, uint32_t bytesPerPixel) {
    const uint32_t tiles = (pitch + kTileRowBytes - 1) / kTileRowBytes;
    return {kEnabled | (bytesPerPixel == 2 ? 0 : k32BitPixels) | tiles << kPitchPosition | offset >> kOffsetShift};
  }

  constexpr uint32_t Offset() const { return (bits & kOffsetMask) << kOffsetShift; }
  constexpr uint32_t Pitch() const { return (bits >> kPitchPosition & kPitchMask) * kTileRowBytes; }
  constexpr uint32_t BytesPerPixel() const { return bits & k32BitPixels ? 4 : 2; }

  uint32_t bits;
};

}  // namespace qm
