/*
 * Samples runs of fragments through functions that are picked once per sampler. SwTexPickFilters
 * stores the filters in the sampler, with the masks and limits that stand for its wrap modes. When
 * the two filters differ, SwTexMagOrMin cuts a run into stretches by lod and hands each to its
 * filter. A filter settles the levels, and LevelGrid fetches and blends on one of them. The stack
 * arrays hold kMaxSampleRun fragments, so no run may be longer.
 */
#include "soft/texture/filter.h"

#include <array>
#include <bit>
#include <cstring>

#include "base/float_bits.h"
#include "base/rounding.h"
#include "core/texture/tex_obj.h"

namespace qm {
namespace {

// Interleaving with zeros is the one way of widening bytes that the compiler turns into vector instructions.
QM_INLINE std::array<Float4, 4> Widen(const TexelQuad& quad) {
  typedef uint8_t Bytes __attribute__((vector_size(16)));
  typedef uint16_t Shorts __attribute__((vector_size(16)));
  Bytes bytes;
  std::memcpy(&bytes, &quad, sizeof bytes);
  // A byte followed by a zero byte is the same value in 16 bits on a little-endian machine, and
  // the lambdas repeat the step to reach 32. Bytes 0 to 7, texels 0 and 1, go to upper, and texels
  // 2 and 3 to lower.
  const auto upper = reinterpret_cast<Shorts>(
      __builtin_shufflevector(bytes, Bytes{}, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23));
  const auto lower = reinterpret_cast<Shorts>(
      __builtin_shufflevector(bytes, Bytes{}, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31));
  const auto left = [](const Shorts& row) {
    return Float4(
        Int4{reinterpret_cast<Int4::Lanes>(__builtin_shufflevector(row, Shorts{}, 0, 8, 1, 9, 2, 10, 3, 11))});
  };
  const auto right = [](const Shorts& row) {
    return Float4(
        Int4{reinterpret_cast<Int4::Lanes>(__builtin_shufflevector(row, Shorts{}, 4, 12, 5, 13, 6, 14, 7, 15))});
  };
  return {left(upper), right(upper), left(lower), right(lower)};
}

Float4 Rounded(const Float4& value) { return Float4(RoundToEven(value)); }

// One level as a sampler sees it. Coordinates travel as s, s, t, t, for the two texels on each axis.
class LevelGrid {
 public:
  // An axis of 8 texels that repeats gets the mask 7, which turns -1 into 7 and 8 into 0; this
  // needs sizes that are powers of two. A clamped axis gets all bits set, which leaves an index
  // alone. The mask is computed from size_, so size_ must stay declared before wrap_.
  LevelGrid(const SwSampler& sampler, uint32_t index)
      : texture_(*sampler.texture),
        level_(texture_.object->levels[index]),
        size_(level_.innerWidthFloat, level_.innerWidthFloat, level_.innerHeightFloat, level_.innerHeightFloat),
        overhang_(sampler.overhang),
        wrap_((Truncate(size_) - Int4{{1, 1, 1, 1}}) | sampler.clampedAxes) {}

  template <bool kLinear>
  void Sample(const SamplePoint* points, Float4* texels, int32_t count) const {
    kLinear ? SwTexLinear(points, texels, count) : SwTexNearest(points, texels, count);
  }

 private:
  // Both kernels go over the run stage by stage, which lets the processor work on several fragments at once.
  void SwTexNearest(const SamplePoint* points, Float4* texels, int32_t count) const {
    Int4 at[kMaxSampleRun];
    // On a clamped axis the limit of size - 1 brings s = 1 to the last texel: with 8 texels, 8.0
    // becomes 7.0.
    for (int32_t i = 0; i < count; ++i) at[i] = Floor(Position(points[i], size_ - Float4(1.0f))) & wrap_;
    for (int32_t i = 0; i < count; ++i) {
      const Texel texel = level_.swFetch(level_, texture_, at[i][2], at[i][0]);
      texels[i] = Float4(Int4{{texel.r, texel.g, texel.b, texel.a}});
    }
  }

  // Under clamping the outer neighbours are -1 and the size, where the fetch finds the border.
  void SwTexLinear(const SamplePoint* points, Float4* texels, int32_t count) const {
    QuadPosition at[kMaxSampleRun];
    Float4 fractions[kMaxSampleRun];
    TexelQuad quads[kMaxSampleRun];
    for (int32_t i = 0; i < count; ++i) {
      // Texel centres lie at halves. With 8 texels, s = 0.5 gives 4.0 - 0.5 = 3.5, halfway between
      // texels 3 and 4.
      const Float4 position = Position(points[i], size_) - Float4(0.5f);
      const Int4 whole = Floor(position);
      fractions[i] = position - Float4(whole);
      // The mask comes after the addition, so that on a repeating axis the neighbour after the
      // last texel is texel 0.
      at[i] = std::bit_cast<QuadPosition>((whole + Int4{{0, 1, 0, 1}}) & wrap_);
    }
    FetchQuads(at, quads, count);
    for (int32_t i = 0; i < count; ++i) {
      const std::array<Float4, 4> quad = Widen(quads[i]);
      const Float4 across(fractions[i][0]), down(fractions[i][2]);
      texels[i] = Rounded(Lerp(Lerp(quad[0], quad[1], across), Lerp(quad[2], quad[3], across), down));
    }
  }

  // In texels. A coordinate that is not finite counts as 0.
  Float4 Position(const SamplePoint& point, const Float4& last) const {
    const Float4 zero(0.0f), scaled = Float4(point.s, point.s, point.t, point.t) * size_;
    // Infinity and NaN times zero give NaN, which equals nothing, so those lanes take the zero.
    const Float4 finite((scaled * zero).lanes == zero.lanes ? scaled.lanes : zero.lanes);
    return Clamp(finite, zero - overhang_, Max(last, overhang_));
  }

  void FetchQuads(const QuadPosition* positions, TexelQuad* quads, int32_t count) const {
    if (level_.swFetchQuads) return level_.swFetchQuads(level_, texture_, positions, quads, count);
    const auto fetch = [&](int32_t row, int32_t column) { return level_.swFetch(level_, texture_, row, column); };
    for (int32_t i = 0; i < count; ++i) quads[i] = ReadQuad(positions[i], fetch);
  }

  const TexInEffect& texture_;
  const TexLevel& level_;
  Float4 size_, overhang_;
  Int4 wrap_;
};

// Half of a piecewise-linear logarithm of the squared scale, with the bias, within the levels that there are.
float Lambda(const SwSampler& sampler, float lod) {
  // The cap keeps out infinity, which would end as NaN below. The lod must also round to at least
  // 1, or power would be 0 in the division; SwTexMagOrMin passes only lods above minifyThreshold
  // to the minification filter.
  lod = Min(lod, 0x1p60f);
  const float rounded = lod < 0x1p21f ? static_cast<float>(RoundToInt(lod)) : lod;
  const uint32_t exponent = std::bit_cast<uint32_t>(rounded) >> kFloatMantissaBits;
  const auto power = std::bit_cast<float>(exponent << kFloatMantissaBits);
  // A lod of 6 has power 4, so log2 is 2 + 2 / 4 = 2.5, and half of it 1.25. The power comes from
  // the rounded lod, so the second term can be negative: 3.6 gives 2 - 0.1 = 1.9.
  const float log2 = static_cast<float>(exponent - kFloatExponentBias) + (lod - power) / power;
  return Clamp(ToSingle(0.5f * log2 + sampler.lodBias), 0.0f, static_cast<float>(sampler.texture->object->maxLog2));
}

// Calls visit(key, first, count) for each stretch of fragments that have the same key.
template <class KeyOf, class Visit>
void ForEachStretch(int32_t count, KeyOf keyOf, Visit visit) {
  // Keys 5, 5, 7 give visits (5, 0, 2) and (7, 2, 1); a count of 0 gives none.
  for (int32_t first = 0, end = 1; first < count; first = end++) {
    const auto key = keyOf(first);
    while (end < count && keyOf(end) == key) ++end;
    visit(key, first, end - first);
  }
}

template <bool kLinear>
void SwTexLevel0(const SwSampler& sampler, const SamplePoint* points, Float4* texels, int32_t count) {
  LevelGrid(sampler, 0).Sample<kLinear>(points, texels, count);
}

template <bool kLinear>
void SwTexMipmapNearest(const SwSampler& sampler, const SamplePoint* points, Float4* texels, int32_t count) {
  // A lambda of 1.5 gives -floor(-1.0) = 1, and 1.6 gives -floor(-1.1) = 2. Lambda is at most
  // maxLog2, and so is the level.
  const auto nearest = [&](int32_t i) { return -FloorToInt(0.5f - Lambda(sampler, points[i].lod)); };  // halves go down
  ForEachStretch(count, nearest, [&](int32_t level, int32_t first, int32_t length) {
    LevelGrid(sampler, level).Sample<kLinear>(points + first, texels + first, length);
  });
}

template <bool kLinear>
void SwTexMipmapLinear(const SwSampler& sampler, const SamplePoint* points, Float4* texels, int32_t count) {
  float lambdas[kMaxSampleRun];
  Float4 coarser[kMaxSampleRun];
  for (int32_t i = 0; i < count; ++i) lambdas[i] = Lambda(sampler, points[i].lod);
  // Lambda is not negative, so the cast rounds down. The fraction it drops is the weight of the
  // coarser level: 0.25 for 2.25.
  const auto finer = [&](int32_t i) { return static_cast<uint32_t>(lambdas[i]); };
  ForEachStretch(count, finer, [&](uint32_t level, int32_t first, int32_t length) {
    LevelGrid(sampler, level).Sample<kLinear>(points + first, texels + first, length);
    // Lambda is then exactly maxLog2, with no fraction to blend and no coarser level to read.
    if (level == sampler.texture->object->maxLog2) return;
    LevelGrid(sampler, level + 1).Sample<kLinear>(points + first, coarser + first, length);
    for (int32_t i = first; i < first + length; ++i) {
      texels[i] = Rounded(Lerp(texels[i], coarser[i], Float4(lambdas[i] - static_cast<float>(level))));
    }
  });
}

void SwTexMagOrMin(const SwSampler& sampler, const SamplePoint* points, Float4* texels, int32_t count) {
  const auto filterOf = [&](int32_t i) {
    return points[i].lod > sampler.minifyThreshold ? sampler.minFilterProc : sampler.magFilterProc;
  };
  ForEachStretch(count, filterOf, [&](TexFilterProc filter, int32_t first, int32_t length) {
    filter(sampler, points + first, texels + first, length);
  });
}

TexFilterProc FilterProc(GLenum filter) {
  switch (filter) {
    case GL_LINEAR: return SwTexLevel0<true>;
    case GL_NEAREST_MIPMAP_NEAREST: return SwTexMipmapNearest<false>;
    case GL_LINEAR_MIPMAP_NEAREST: return SwTexMipmapNearest<true>;
    case GL_NEAREST_MIPMAP_LINEAR: return SwTexMipmapLinear<false>;
    case GL_LINEAR_MIPMAP_LINEAR: return SwTexMipmapLinear<true>;
    default: return SwTexLevel0<false>;
  }
}

}  // namespace

void SwTexPickFilters(SwSampler& sampler) {
  const TexObj& object = *sampler.texture->object;
  const TexParamBlock& params = object.params;
  sampler.magFilterProc = FilterProc(params.magFilter);
  sampler.minFilterProc = FilterProc(params.minFilter);
  // Equal filters give the same function either way, so texProc can skip the choice for each
  // fragment.
  sampler.needsLod = params.minFilter != params.magFilter;
  sampler.texProc = sampler.needsLod ? SwTexMagOrMin : sampler.magFilterProc;

  const bool nearestMipmap =
      params.minFilter == GL_NEAREST_MIPMAP_NEAREST || params.minFilter == GL_NEAREST_MIPMAP_LINEAR;
  // The threshold is compared with a squared scale, so 2 stands for a level of detail of 0.5, and
  // 1 for 0.
  sampler.minifyThreshold = params.magFilter == GL_LINEAR && nearestMipmap ? 2 : 1;

  // The single row of a one-dimensional texture repeats, so t makes no difference to it.
  const int32_t clampS = params.wrapS == GL_REPEAT ? 0 : -1;
  const int32_t clampT = params.wrapT == GL_REPEAT || object.dimensions == 1 ? 0 : -1;
  // Within this bound the floor of a repeating coordinate, and the neighbour one further, fit in
  // 32 bits.
  constexpr float kFarthestRepeat = 0x1p30f;
  const float overhangS = clampS ? 0 : kFarthestRepeat, overhangT = clampT ? 0 : kFarthestRepeat;
  sampler.clampedAxes = Int4{{clampS, clampS, clampT, clampT}};
  sampler.overhang = {overhangS, overhangS, overhangT, overhangT};
}

}  // namespace qm
