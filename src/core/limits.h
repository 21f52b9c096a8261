// The implementation's limits and fixed scales, which are the same for every context.
#pragma once

namespace qm {

inline constexpr int kMaxLights = 8;
inline constexpr int kMaxClipPlanes = 6;
inline constexpr int kMaxTextureUnits = 2;
inline constexpr int kMaxTextureSize = 2048;
inline constexpr int kMaxTextureLevels = 12;
inline constexpr float kMaxTextureLodBias = 15.9375f;
inline constexpr int kMaxViewportSize = 2048;
inline constexpr int kMaxListNesting = 64;
inline constexpr int kMaxEvalOrder = 30;
inline constexpr int kMaxPixelMapSize = 65536;
inline constexpr int kSubpixelBits = 3;

inline constexpr int kMaxAttribStackDepth = 16;
inline constexpr int kMaxClientAttribStackDepth = 16;
inline constexpr int kMaxNameStackDepth = 128;
inline constexpr int kMaxModelviewStackDepth = 32;
inline constexpr int kMaxProjectionStackDepth = 2;
inline constexpr int kMaxTextureStackDepth = 10;

// The supported sizes of smooth points and widths of lines.
struct SizeRange {
  float smallest, largest, granularity;
};
inline constexpr SizeRange kPointSizeRange{0.5f, 10.0f, 0.125f};
inline constexpr SizeRange kLineWidthRange{0.5f, 10.0f, 0.125f};

// Vertex, light and fog colours run from 0 to this, in every channel.
inline constexpr float kColorScale = 255.0f;
inline constexpr float kInverseColorScale = 1.0f / kColorScale;

// The finest step that a window coordinate can take anywhere on the largest surface.
inline constexpr float kCoordQuantum = 0x1p-11f;

}  // namespace qm
