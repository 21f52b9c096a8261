// How the software renderer samples and applies the texture of one unit. Every procedure takes a run of fragments.
#pragma once

#include <cstdint>

#include "soft/float4.h"

namespace qm {

struct GLContext;
struct SwSampler;
struct TexInEffect;

inline constexpr int32_t kMaxSampleRun = 32;

// Where one fragment samples.
struct SamplePoint {
  float s, t;  // already divided by q
  float lod;   // the squared number of level-0 texels to a pixel
};

// Gives texels as whole numbers from 0 to 255. Only the channels that the format has mean anything.
using TexFilterProc = void (*)(const SwSampler& sampler, const SamplePoint* points, Float4* texels, int32_t count);

// `primary` holds the colours as they were before any unit.
using TexEnvProc = void (*)(const GLContext& ctx, const SwSampler& sampler, Float4* colors, const Float4* primary,
                            const Float4* texels, int32_t count);

struct SwSampler {
  const TexInEffect* texture = nullptr;  // null in a unit without a texture in effect
  int32_t unit = 0;
  TexFilterProc texProc = nullptr;  // chooses between the next two
  TexFilterProc magFilterProc = nullptr;
  TexFilterProc minFilterProc = nullptr;
  TexEnvProc envProc = nullptr;
  bool needsLod = false;  // the two filters differ
  float minifyThreshold = 1;
  float lodBias = 0;
  Int4 clampedAxes{};  // for s, s, t, t: all bits set unless the axis repeats
  Float4 overhang{};   // likewise: how far from 0 a coordinate may lie on an axis that repeats, else 0
  Float4 envColor{};   // in buffer units
  Float4 constant{};   // the same, by way of bytes, as GL_CONSTANT_ARB reads it
};

}  // namespace qm
