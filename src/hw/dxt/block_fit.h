// Fitting two endpoints and an index for each texel to the colours of one block. All fitting is done on weighted
// colours: each channel, from 0 to 1, times its share in the luminance.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "hw/dxt/block_format.h"
#include "hw/dxt/real.h"

namespace qm::dxt {

inline constexpr unsigned kBlockTexels = kBlockSide * kBlockSide;
inline constexpr int kMaxLevel = 3;  // Levels count from 0 at one endpoint to this, or to 2, at the other.
inline constexpr Triple kWeights{0.309f, 0.609f, 0.082f};

constexpr unsigned ChannelBits(unsigned channel) { return kEndpointFields[channel].width; }

using Colors = std::span<const Triple>;  // the texels of a block that lie inside the image
using PerTexel = std::array<int, kBlockTexels>;

// A finished fit.
struct DxtBlock {
  int colorCount;  // 3 or 4
  uint8_t endpoints[2][kChannels];
  PerTexel indices;  // 0 and 1 are the endpoints
};

// Evenly spaced levels between two points, not yet quantised.
struct LineFit {
  Triple e0, e1;
  int lastLevel;  // 0 when all texels fell into one level
  PerTexel levels;
};

// Bounds for the endpoints.
struct Box {
  Triple low, high;
};

// The principal axis of colours whose mean is 0 and which are not all equal.
Triple DxtBlockStats(Colors centred);

// Both start from `axis` and leave their last one there. The second keeps the endpoints inside the box.
LineFit DxtSearchAxis(Colors centred, Triple& axis);
LineFit DxtSearchAxisClamped(Colors centred, Triple& axis, const Box& box);

// Quantises the fit. One of three levels is also tried as the lower and as the upper three of four.
DxtBlock DxtChooseVariant(Colors weighted, const LineFit& fit);

// The best single palette entry for colours that are the same, or nearly.
DxtBlock DxtFitSolidColor(Colors weighted);

}  // namespace qm::dxt
