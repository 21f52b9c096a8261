// A block of one colour. A palette entry between the endpoints often comes closer to it than an endpoint can.
#include "base/conversions.h"
#include "base/vector.h"
#include "hw/dxt/block_fit.h"

namespace qm::dxt {
namespace {

// Where the colour lies in the palette: at an endpoint, at the middle of three, or at the third of four.
enum LevelKind { kEndpoint, kHalfway, kTwoThirds, kLevelKinds };

struct EndpointPair {
  bool valid = false;
  uint8_t a = 0, b = 0;
};

// By kind and byte value: the pair of endpoints, as close together as can be, that gives exactly that value.
struct DxtSolidTable {
  EndpointPair pairs[kLevelKinds][256];
};

constexpr int Distance(int a, int b) { return a < b ? b - a : a - b; }

consteval DxtSolidTable BuildSolidTable(unsigned bits) {
  DxtSolidTable table;
  for (int qa = (1 << bits) - 1; qa >= 0; --qa) {
    for (int qb = (1 << bits) - 1; qb >= 0; --qb) {
      const int a = WidenToByte(qa, bits), b = WidenToByte(qb, bits);
      const int values[kLevelKinds] = {a, (a + b) / 2, (a + 2 * b + 1) / 3};
      for (int kind = 0; kind < kLevelKinds; ++kind) {
        EndpointPair& pair = table.pairs[kind][values[kind]];
        if (pair.valid && Distance(a, b) >= Distance(pair.a, pair.b) << (8 - bits)) continue;
        pair = {true, static_cast<uint8_t>(qa), static_cast<uint8_t>(qb)};
      }
    }
  }
  return table;
}

constexpr DxtSolidTable kFiveBitTable = BuildSolidTable(5);
constexpr DxtSolidTable kSixBitTable = BuildSolidTable(6);

struct ChannelChoice {
  EndpointPair pair;
  Real error;
};

// The better of the nearest values above and below the first texel's that this kind can give.
ChannelChoice ChooseChannel(Colors weighted, unsigned channel, int kind) {
  const EndpointPair* pairs = (ChannelBits(channel) == 6 ? kSixBitTable : kFiveBitTable).pairs[kind];
  const Real weight = kWeights[channel];
  const Real target = weighted[0][channel] * 255 / weight;
  const int nearest = Clamp(FloorToInt((target + 0.5f).value()), 0, 255);

  // Every kind can give 0 and 255, so the walk ends.
  const auto toward = [&](int direction) {
    const bool passed = direction > 0 ? target > nearest : target < nearest;
    int value = passed ? Clamp(nearest + direction, 0, 255) : nearest;
    while (!pairs[value].valid) value += direction;
    Real error = 0;
    for (const Triple& color : weighted) {
      const Real difference = value * weight - color[channel] * 255;
      error += difference * difference;
    }
    return ChannelChoice{pairs[value], error};
  };
  const ChannelChoice above = toward(+1), below = toward(-1);
  const bool takesAbove = nearest % 2 == 1 ? above.error <= below.error : above.error < below.error;
  return takesAbove ? above : below;
}

}  // namespace

DxtBlock DxtFitSolidColor(Colors weighted) {
  DxtBlock best{};
  Real least = FLT_MAX;
  for (int kind = 0; kind < kLevelKinds; ++kind) {
    DxtBlock block{kind == kHalfway ? 3 : 4};
    block.indices.fill(kind + 1);
    Real error = 0;
    for (unsigned c = 0; c < kChannels; ++c) {
      const ChannelChoice choice = ChooseChannel(weighted, c, kind);
      block.endpoints[0][c] = choice.pair.a;
      block.endpoints[1][c] = choice.pair.b;
      error += choice.error;
    }
    if (error >= least) continue;
    least = error;
    best = block;
  }
  return best;
}

}  // namespace qm::dxt
