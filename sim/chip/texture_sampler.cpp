/*
 * Samples one stage's texture at a pixel. The constructor reads the registers once, finds the
 * memory and lays out the chain of levels; Sample then divides by w, picks one or two levels by
 * the level of detail, and SampleLevel blends or picks texels that Fetch wraps, locates and
 * decodes. The spans point into the chip's memory and the register values are copies, so a sampler
 * must be rebuilt when a register or an allocation changes.
 */
#include "sim/chip/texture_sampler.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "sim/chip/fault.h"
#include "sim/chip/texel_decoder.h"

namespace sim {
namespace {

using qm::FilterCode;

// As a power of two this is 2048 texels, which limits the chain to 12 levels.
constexpr uint32_t kMaxLog2Size = 11;

FilterCode FilterOf(uint32_t sampling) {
  const auto filter = qm::sampling::kFilter.Get<FilterCode>(sampling);
  switch (filter) {
    case FilterCode::kNearest:
    case FilterCode::kLinear:
    case FilterCode::kNearestMipmapNearest:
    case FilterCode::kLinearMipmapNearest:
    case FilterCode::kLinearMipmapLinear: return filter;
  }
  throw ChipFault("the sampling word " + HexWord(sampling) + " names no filter");
}

// The code is half a level more than the bias that it stands for.
double BiasOf(uint32_t sampling) {
  const int code = qm::sampling::kLodBias.Get<int>(sampling);
  const int range = 1 << qm::sampling::kLodBias.width;
  // The field is a signed number in two's complement, so codes in the upper half of the range
  // stand for negative values: in a field of five bits, 31 would mean -1 step.
  return (code < range / 2 ? code : code - range) / double{qm::sampling::kLodBiasSteps} - 0.5;
}

std::span<const std::byte> FindTexture(ChipBus& bus, uint32_t address) {
  const uint32_t tag = qm::kTexAddressTag.Get(address);
  const ChipHeap heap = tag == qm::kTexAddressTagHeap2 ? ChipHeap::kSecond : ChipHeap::kFirst;
  // The tag is part of the address word and has to come off before the lookup. It also names the
  // heap; a tag below that of the first heap is refused after the lookup.
  const std::span<const std::byte> memory = bus.FindBlock(heap, address - tag);
  if (tag < qm::kTexAddressTagHeap1 || memory.empty()) {
    throw ChipFault("the texture address " + HexWord(address) + " lies in no live block");
  }
  return memory;
}

std::span<const std::byte> FindPalette(ChipBus& bus, uint32_t address) {
  const std::span<const std::byte> memory = bus.FindBlock(ChipHeap::kFirst, address);
  if (memory.size() < qm::kCardPaletteEntries * sizeof(uint16_t)) {
    throw ChipFault("no live block holds a palette at " + HexWord(address));
  }
  return memory;
}

// The texel that a whole-numbered coordinate falls on.
uint32_t Wrap(double coordinate, uint32_t size, bool clamp) {
  // Written as a negated comparison so that NaN is caught along with infinities and huge values,
  // whose conversion to an integer would be undefined.
  if (!(std::abs(coordinate) < 0x1p52)) return 0;
  const auto index = static_cast<int64_t>(coordinate);
  // The mask relies on sizes being powers of two, and it also wraps negative indices: with a size
  // of 8, -1 becomes 7. Clamping turns -1 into 0 and 8 into 7.
  return static_cast<uint32_t>(clamp ? std::clamp<int64_t>(index, 0, size - 1) : index & (size - 1));
}

}  // namespace

TextureSampler::TextureSampler(const RegisterFile& registers, unsigned stage, ChipBus& bus) {
  const uint32_t sampling = registers.Get(qm::RegAfter(qm::RegTexUnit0, stage));
  format_ = registers.Get<qm::CardFormat>(qm::kTexCardFormat[stage]);
  filter_ = FilterOf(sampling);
  clampS_ = qm::sampling::kClampS.Get<bool>(sampling);
  clampT_ = qm::sampling::kClampT.Get<bool>(sampling);
  bias_ = BiasOf(sampling);
  memory_ = FindTexture(bus, registers.Get(qm::RegAfter(qm::RegTexAddress0, stage)));
  if (IsPaletted(format_)) palette_ = FindPalette(bus, registers.Get(qm::RegPaletteAddress));

  const uint32_t log2Width = registers.Get(qm::kTexLog2Width[stage]);
  const uint32_t log2Height = registers.Get(qm::kTexLog2Height[stage]);
  const uint32_t lastLevel = std::max(log2Width, log2Height);
  if (lastLevel > kMaxLog2Size) throw ChipFault("a texture is larger than 2048 texels");
  // Levels halve down to 1 x 1, one more than the larger exponent: 8 x 2 gives 8 x 2, 4 x 1, 2 x 1
  // and 1 x 1.
  levels_.push_back({KindOfFormat(format_), 1u << log2Width, 1u << log2Height, 0});
  while (levels_.size() <= lastLevel) levels_.push_back(levels_.back().Next());
}

Shade TextureSampler::Sample(const TexFootprint& footprint) const {
  const double s = footprint.at.sw / footprint.at.w, t = footprint.at.tw / footprint.at.w;
  if (filter_ == FilterCode::kNearest || filter_ == FilterCode::kLinear) return SampleLevel(0, s, t);

  const double lambda = LevelOfDetail(footprint);
  if (filter_ != FilterCode::kLinearMipmapLinear)
    return SampleLevel(static_cast<size_t>(std::ceil(lambda + 0.5) - 1), s, t);

  const auto finer = static_cast<size_t>(lambda);
  const auto weight = static_cast<float>(lambda - static_cast<double>(finer));
  const Shade sample = SampleLevel(finer, s, t);
  // At the last level the weight is 0, and skipping the second sample then keeps the index inside
  // the list. A lambda of 2.25 takes a quarter of level 3.
  return weight > 0 ? Mix(sample, SampleLevel(finer + 1, s, t), weight) : sample;
}

// Kept between the first level and the last.
double TextureSampler::LevelOfDetail(const TexFootprint& footprint) const {
  const TexPoint& at = footprint.at;
  const auto squaredScale = [&](const TexPoint& step) {
    // Takes the difference between the pixels on either side, halved, after dividing each by its
    // own w, since s and t themselves are not linear on the screen.
    const double ahead = 1 / (at.w + step.w), behind = 1 / (at.w - step.w);
    const double du = levels_[0].width * ((at.sw + step.sw) * ahead - (at.sw - step.sw) * behind) / 2;
    const double dv = levels_[0].height * ((at.tw + step.tw) * ahead - (at.tw - step.tw) * behind) / 2;
    return du * du + dv * dv;
  };
  // Halving the logarithm replaces a square root: 4 texels a pixel is 16 squared, and log2(16) / 2
  // is level 2.
  const double lambda =
      std::log2(std::max(squaredScale(footprint.perColumn), squaredScale(footprint.perRow))) / 2 + bias_;
  // The comparison also sends NaN, and the minus infinity of a footprint without change, to level
  // 0.
  return lambda > 0 ? std::min(lambda, static_cast<double>(levels_.size() - 1)) : 0;
}

Shade TextureSampler::SampleLevel(size_t index, double s, double t) const {
  const TiledLevel& level = levels_[index];
  const double u = s * level.width, v = t * level.height;
  if (filter_ == FilterCode::kNearest || filter_ == FilterCode::kNearestMipmapNearest) {
    return Fetch(level, std::floor(u), std::floor(v));
  }
  // Texel centres lie at halves: u = 2.5 takes column 2 alone, while u = 2 blends columns 1 and 2
  // equally. A neighbour may fall outside the level, so Fetch wraps each of the four by itself.
  const double x = std::floor(u - 0.5), y = std::floor(v - 0.5);
  const float across = Shade::Clamp(static_cast<float>(u - 0.5 - x)),
              down = Shade::Clamp(static_cast<float>(v - 0.5 - y));
  return Mix(Mix(Fetch(level, x, y), Fetch(level, x + 1, y), across),
             Mix(Fetch(level, x, y + 1), Fetch(level, x + 1, y + 1), across), down);
}

Shade TextureSampler::Fetch(const TiledLevel& level, double x, double y) const {
  const uint32_t column = Wrap(x, level.width, clampS_), row = Wrap(y, level.height, clampT_);
  const uint32_t offset = level.Offset(column, row);
  // A block is read whole: 4 bits a texel make 8 bytes, and 8 bits make 16.
  const uint32_t size = level.kind.bits * (level.kind.inBlocks ? 16 : 1) / 8;
  if (offset + size > memory_.size()) {
    throw ChipFault("texel (" + std::to_string(column) + ", " + std::to_string(row) + ") of the " +
                    std::to_string(level.width) + " x " + std::to_string(level.height) + " level lies at byte " +
                    std::to_string(offset) + " of a block of " + std::to_string(memory_.size()));
  }
  return DecodeTexel(format_, memory_.subspan(offset, size), column, row, palette_);
}

}  // namespace sim
