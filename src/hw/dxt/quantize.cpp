// From a fitted line to 5:6:5 endpoints and final indices.
#include "base/conversions.h"
#include "base/vector.h"
#include "hw/dxt/block_fit.h"

namespace qm::dxt {
namespace {

constexpr int kMaxColors = kMaxLevel + 1;

// One channel of each palette entry, by index.
using ChannelPalette = std::array<Real, kMaxColors>;

// The index of each level, in a palette of three colours and in one of four.
constexpr uint8_t kIndexOfLevel[2][kMaxColors] = {{0, 2, 1}, {0, 2, 3, 1}};

// The texels that a fit has given to one palette entry.
struct Cluster {
  int count = 0;
  Triple sum{};
};

using Clusters = std::array<Cluster, kMaxColors>;

struct Candidate {
  DxtBlock block;
  Real error;
};

// The quantised values on either side of a weighted one.
std::array<int, 2> Neighbours(Real weighted, unsigned channel) {
  const unsigned bits = ChannelBits(channel);
  const Real byte = weighted / kWeights[channel] * 255;
  int below = Clamp(FloorToInt(byte.value()), 0, 255) >> (8 - bits);
  if (below > 0 && Real(WidenToByte(below, bits)) > byte) --below;
  return {below, Min(below + 1, (1 << bits) - 1)};
}

ChannelPalette PaletteOf(int quantized0, int quantized1, unsigned channel, int colorCount) {
  const int a = WidenToByte(quantized0, ChannelBits(channel)), b = WidenToByte(quantized1, ChannelBits(channel));
  const Real scale = kWeights[channel] / 255;
  if (colorCount == 3) return {a * scale, b * scale, (a + b) / 2 * scale, 0};
  return {a * scale, b * scale, (2 * a + b + 1) / 3 * scale, (a + 2 * b + 1) / 3 * scale};
}

// Rounds one channel of both endpoints down or up, whichever of the four ways serves the clusters best.
ChannelPalette QuantizeChannel(const LineFit& fit, const Clusters& clusters, unsigned channel, DxtBlock& block) {
  const std::array<int, 2> firsts = Neighbours(fit.e0[channel], channel),
                           seconds = Neighbours(fit.e1[channel], channel);
  ChannelPalette best{};
  Real least = FLT_MAX;
  for (int first : firsts) {
    for (int second : seconds) {
      const ChannelPalette palette = PaletteOf(first, second, channel, block.colorCount);
      Real cost = 0;
      for (int level = 0; level < block.colorCount; ++level) {
        const Real entry = palette[kIndexOfLevel[block.colorCount - 3][level]];
        cost += entry * (clusters[level].count * entry - 2 * clusters[level].sum[channel]);
      }
      if (cost >= least) continue;
      least = cost;
      best = palette;
      block.endpoints[0][channel] = static_cast<uint8_t>(first);
      block.endpoints[1][channel] = static_cast<uint8_t>(second);
    }
  }
  return best;
}

Candidate DxtQuantizeEndpoints(Colors weighted, const LineFit& fit) {
  Clusters clusters;
  for (size_t i = 0; i < weighted.size(); ++i) {
    Cluster& cluster = clusters[fit.levels[i]];
    cluster = {cluster.count + 1, cluster.sum + weighted[i]};
  }

  Candidate result{{fit.lastLevel + 1}, 0};
  ChannelPalette palette[kChannels];
  for (unsigned c = 0; c < kChannels; ++c) palette[c] = QuantizeChannel(fit, clusters, c, result.block);

  for (size_t i = 0; i < weighted.size(); ++i) {
    Real least = FLT_MAX;
    int nearest = 0;
    for (int index = 0; index < result.block.colorCount; ++index) {
      const Triple difference = weighted[i] - Triple{palette[0][index], palette[1][index], palette[2][index]};
      const Real distance = Dot(difference, difference);
      nearest = distance < least ? index : nearest;
      least = Min(least, distance);
    }
    result.block.indices[i] = nearest;
    result.error += least;
  }
  return result;
}

}  // namespace

DxtBlock DxtChooseVariant(Colors weighted, const LineFit& fit) {
  Candidate best = DxtQuantizeEndpoints(weighted, fit);
  if (fit.lastLevel == kMaxLevel) return best.block;

  LineFit asUpper{fit.e0 * 1.5f - fit.e1 * 0.5f, fit.e1, kMaxLevel, fit.levels};
  for (int& level : asUpper.levels) ++level;
  const LineFit asLower{fit.e0, fit.e1 * 1.5f - fit.e0 * 0.5f, kMaxLevel, fit.levels};
  for (const LineFit& variant : {asUpper, asLower}) {
    const Candidate candidate = DxtQuantizeEndpoints(weighted, variant);
    if (candidate.error < best.error) best = candidate;
  }
  return best.block;
}

}  // namespace qm::dxt
