// Cuts an image into blocks, has their colours fitted, and packs and unpacks the block formats.
#include "hw/dxt/dxt.h"

#include <cstring>
#include <utility>

#include "base/conversions.h"
#include "core/memory.h"
#include "hw/dxt/block_fit.h"
#include "wire/registers.h"

namespace qm {
namespace {

using dxt::Colors;
using dxt::DxtBlock;
using dxt::kChannels;
using dxt::Triple;

// The part of a block that lies inside the image.
struct SourceBlock {
  const uint8_t* corner;
  size_t rowBytes;
  int texelBytes;
  // From 1 to 4 each; an image 6 texels wide gives its second block 2 columns.
  int columns, rows;

  // Calls visit(texel, place in the block), row by row.
  template <class Visit>
  void ForEachTexel(Visit visit) const {
    for (int y = 0; y < rows; ++y) {
      // Places advance by 4 per row even in a clipped block: 2 columns visit 0, 1, 4, 5 and so on.
      for (int x = 0; x < columns; ++x) visit(corner + y * rowBytes + x * texelBytes, y * kBlockSide + x);
    }
  }
};

bool IsInside(const dxt::Box& box, const Triple& point) {
  for (unsigned c = 0; c < kChannels; ++c) {
    if (point[c] < box.low[c] || point[c] > box.high[c]) return false;
  }
  return true;
}

// Needs at least two different colours, or there is no axis to find. The search sees colours less
// their mean, while the quantiser and the solid fallback take the original ones.
DxtBlock FitVariedColors(Colors weighted) {
  Triple sum{};
  for (const Triple& color : weighted) sum = sum + color;
  const Triple mean = sum / weighted.size();
  Triple storage[dxt::kBlockTexels];
  for (size_t i = 0; i < weighted.size(); ++i) storage[i] = weighted[i] - mean;
  const Colors centred(storage, weighted.size());

  // A weighted colour's range, 0 to kWeights, shifted by the mean as the colours are.
  const dxt::Box box{Triple{} - mean, dxt::kWeights - mean};
  Triple axis = DxtBlockStats(centred);
  dxt::LineFit fit = DxtSearchAxis(centred, axis);
  // The clamped search runs only when the free one leaves the box, and starts from the axis where
  // that one ended.
  if (!IsInside(box, fit.e0) || !IsInside(box, fit.e1)) fit = DxtSearchAxisClamped(centred, axis, box);
  if (fit.lastLevel == 0) return DxtFitSolidColor(weighted);
  fit.e0 = fit.e0 + mean;
  fit.e1 = fit.e1 + mean;
  return DxtChooseVariant(weighted, fit);
}

DxtBlock DxtFitColorBlock(const SourceBlock& source, DxtChannelOrder order) {
  Triple weighted[dxt::kBlockTexels];
  size_t count = 0;
  bool solid = true;
  source.ForEachTexel([&](const uint8_t* texel, int) {
    for (unsigned c = 0; c < kChannels; ++c) {
      const unsigned byte = order == DxtChannelOrder::kRgb ? c : kChannels - 1 - c;
      weighted[count][c] = dxt::Real(texel[byte]) * kOneOver255 * dxt::kWeights[c];
      // Compares bytes with the first texel's, leaving alpha out.
      solid &= texel[byte] == source.corner[byte];
    }
    ++count;
  });
  const Colors colors(weighted, count);
  return solid ? DxtFitSolidColor(colors) : FitVariedColors(colors);
}

uint16_t PackEndpoint(const uint8_t (&endpoint)[kChannels]) {
  uint32_t word = 0;
  for (unsigned c = 0; c < kChannels; ++c) word |= kEndpointFields[c].Encode(endpoint[c]);
  return static_cast<uint16_t>(word);
}

// The order of the endpoints tells the decoder the number of colours: four when the first is the greater.
ColorBlock PackColors(const SourceBlock& source, DxtBlock fit) {
  // Places outside the image keep index 3.
  ColorBlock block{PackEndpoint(fit.endpoints[0]), PackEndpoint(fit.endpoints[1]), ~0u};
  // With equal endpoints every index the fit uses means the same colour, so index 0 serves all.
  // Should second wrap from 0xFFFF to 0, the swap below puts 0 first and turns index 0 into 1,
  // which still selects 0xFFFF.
  if (block.first == block.second) {
    ++block.second;
    fit.indices.fill(0);
    fit.colorCount = 3;
  }
  if ((block.first > block.second) != (fit.colorCount == 4)) {
    std::swap(block.first, block.second);
    // Swapping mirrors the palette: of four colours, 0 trades with 1 and 2 with 3; of three, the
    // midpoint 2 stays.
    for (int& index : fit.indices) index ^= fit.colorCount == 4 || index < 2;
  }
  size_t next = 0;
  // The fit holds its indices without gaps in visiting order, so the same walk pairs them with
  // their places.
  source.ForEachTexel(
      [&](const uint8_t*, unsigned place) { ColorBlock::IndexField(place).Set(block.indices, fit.indices[next++]); });
  return block;
}

uint64_t PackAlpha(const SourceBlock& source) {
  uint64_t nibbles = 0;
  source.ForEachTexel([&](const uint8_t* texel, int place) {
    const uint64_t alpha = source.texelBytes == 4 ? texel[3] : 255;
    // Rounds to the nearest of 16 steps of 17: 8 gives 0, 9 gives 1, 255 gives 15. Places outside
    // the image stay 0.
    nibbles |= (alpha + 8) / 17 << 4 * place;
  });
  return nibbles;
}

template <class T>
uint8_t* Append(uint8_t* out, const T& value) {
  std::memcpy(out, &value, sizeof value);
  return out + sizeof value;
}

}  // namespace

void DxtCompressImage(const DxtSource& source, DxtAlpha alpha, uint8_t* blocks) {
  const size_t rowBytes = static_cast<size_t>(source.width) * source.bytesPerTexel;
  for (int y = 0; y < source.height; y += kBlockSide) {
    for (int x = 0; x < source.width; x += kBlockSide) {
      const SourceBlock block{source.texels + y * rowBytes + x * source.bytesPerTexel, rowBytes, source.bytesPerTexel,
                              Min<int>(kBlockSide, source.width - x), Min<int>(kBlockSide, source.height - y)};
      // Alpha goes first, as AlphaColorBlock lays it out.
      if (alpha == DxtAlpha::kExplicit) blocks = Append(blocks, PackAlpha(block));
      blocks = Append(blocks, PackColors(block, DxtFitColorBlock(block, source.order)));
    }
  }
}

OwnedArray<uint8_t> DxtCompressTexture(const GLContext& ctx, const DxtSource& source, DxtAlpha alpha) {
  OwnedArray<uint8_t> blocks = AllocateArray<uint8_t>(ctx, DxtImageSize(source.width, source.height, alpha));
  if (blocks) DxtCompressImage(source, alpha, blocks.data());
  return blocks;
}

std::array<uint32_t, 4> DxtDecodeColorBlock(const ColorBlock& block) {
  const auto mix = [&block](uint32_t ofFirst, uint32_t ofSecond) {
    const auto channel = [&](BitField field) {
      const uint32_t sum = ofFirst * field.Get(block.first) + ofSecond * field.Get(block.second);
      // Shifting before dividing keeps the fraction: five-bit 31 and 0 mixed 2 to 1 give 496 / 3 =
      // 165, not 160.
      return (sum << (8 - field.width)) / (ofFirst + ofSecond);
    };
    return ArgbWord(255, channel(kEndpointFields[0]), channel(kEndpointFields[1]), channel(kEndpointFields[2]));
  };
  if (block.first > block.second) return {mix(1, 0), mix(0, 1), mix(2, 1), mix(1, 2)};
  // Equal endpoints land here too. The last entry has alpha 0, while the others are opaque.
  return {mix(1, 0), mix(0, 1), mix(1, 1), 0};
}

}  // namespace qm
