#include "soft/texture/filter.h"

#include <bit>

#include "base/rounding.h"
#include "core/texture/tex_obj.h"

namespace qm {
namespace {

Float4 Widen(Texel texel) {
  typedef uint8_t Bytes __attribute__((vector_size(16)));
  typedef uint16_t Shorts __attribute__((vector_size(16)));
  const auto bytes = reinterpret_cast<Bytes>(Int4::Lanes{std::bit_cast<int32_t>(texel), 0, 0, 0});
  const auto shorts = reinterpret_cast<Shorts>(
      __builtin_shufflevector(bytes, Bytes{}, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23));
  return Float4(
      Int4{reinterpret_cast<Int4::Lanes>(__builtin_shufflevector(shorts, Shorts{}, 0, 8, 1, 9, 2, 10, 3, 11))});
}

Float4 Rounded(const Float4& value) { return Float4(RoundToEven(value)); }

// One level as a sampler sees it. Coordinates travel as s, s, t, t, for the two texels on each axis.
class LevelGrid {
 public:
  LevelGrid(const SwSampler& sampler, uint32_t index)
      : texture_(*sampler.texture),
        level_(texture_.object->levels[index]),
        size_(level_.innerWidthFloat, level_.innerWidthFloat, level_.innerHeightFloat, level_.innerHeightFloat),
        overhang_(sampler.overhang),
        wrap_((Truncate(size_) - Int4{{1, 1, 1, 1}}) | sampler.clampedAxes) {}

  Float4 SwTexNearest(const SamplePoint& point) const {
    const Int4 at = Floor(Position(point, size_ - Float4(1.0f))) & wrap_;
    return Widen(level_.swFetch(level_, texture_, at[2], at[0]));
  }

  // Under clamping the outer neighbours are -1 and the size, where the fetch finds the border.
  Float4 SwTexLinear(const SamplePoint& point) const {
    const Float4 position = Position(point, size_) - Float4(0.5f);
    const Int4 whole = Floor(position);
    const Float4 fraction = position - Float4(whole), across(fraction[0]), down(fraction[2]);
    const TexelQuad quad = FetchQuad((whole + Int4{{0, 1, 0, 1}}) & wrap_);
    return Rounded(
        Lerp(Lerp(Widen(quad[0]), Widen(quad[1]), across), Lerp(Widen(quad[2]), Widen(quad[3]), across), down));
  }

  template <bool kLinear>
  Float4 Sample(const SamplePoint& point) const {
    return kLinear ? SwTexLinear(point) : SwTexNearest(point);
  }

 private:
  // In texels. A coordinate that is not finite counts as 0.
  Float4 Position(const SamplePoint& point, const Float4& last) const {
    const Float4 zero(0.0f), scaled = Float4(point.s, point.s, point.t, point.t) * size_;
    const Float4 finite((scaled * zero).lanes == zero.lanes ? scaled.lanes : zero.lanes);
    return Clamp(finite, zero - overhang_, last + overhang_);
  }

  TexelQuad FetchQuad(const Int4& at) const {
    if (level_.swFetchQuad) return level_.swFetchQuad(level_, texture_, at[2], at[3], at[0], at[1]);
    const auto fetch = [&](int32_t row, int32_t column) { return level_.swFetch(level_, texture_, row, column); };
    return {fetch(at[2], at[0]), fetch(at[2], at[1]), fetch(at[3], at[0]), fetch(at[3], at[1])};
  }

  const TexInEffect& texture_;
  const TexLevel& level_;
  Float4 size_, overhang_;
  Int4 wrap_;
};

// Half of a piecewise-linear logarithm of the squared scale, with the bias, within the levels that there are.
float Lambda(const SwSampler& sampler, float lod) {
  lod = Min(lod, 0x1p60f);
  const float rounded = lod < 0x1p21f ? static_cast<float>(RoundToInt(lod)) : lod;
  constexpr uint32_t kMantissaBits = 23, kExponentBias = 127;
  const uint32_t exponent = std::bit_cast<uint32_t>(rounded) >> kMantissaBits;
  const auto power = std::bit_cast<float>(exponent << kMantissaBits);
  const float log2 = static_cast<float>(exponent - kExponentBias) + (lod - power) / power;
  return Clamp(ToSingle(0.5f * log2 + sampler.lodBias), 0.0f, static_cast<float>(sampler.texture->object->maxLog2));
}

template <bool kLinear>
void SwTexLevel0(const SwSampler& sampler, const SamplePoint* points, Float4* texels, int32_t count) {
  const LevelGrid level(sampler, 0);
  for (int32_t i = 0; i < count; ++i) texels[i] = level.Sample<kLinear>(points[i]);
}

template <bool kLinear>
void SwTexMipmapNearest(const SwSampler& sampler, const SamplePoint* points, Float4* texels, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    const int32_t nearest = -FloorToInt(0.5f - Lambda(sampler, points[i].lod));  // halves go down
    texels[i] = LevelGrid(sampler, nearest).Sample<kLinear>(points[i]);
  }
}

template <bool kLinear>
void SwTexMipmapLinear(const SwSampler& sampler, const SamplePoint* points, Float4* texels, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    const float lambda = Lambda(sampler, points[i].lod);
    const int32_t finer = TruncToInt(lambda);
    const float share = lambda - static_cast<float>(finer);
    texels[i] = LevelGrid(sampler, finer).Sample<kLinear>(points[i]);
    if (share == 0) continue;
    texels[i] = Rounded(Lerp(texels[i], LevelGrid(sampler, finer + 1).Sample<kLinear>(points[i]), Float4(share)));
  }
}

void SwTexMagOrMin(const SwSampler& sampler, const SamplePoint* points, Float4* texels, int32_t count) {
  const auto minified = [&](int32_t i) { return points[i].lod > sampler.minifyThreshold; };
  for (int32_t first = 0, end = 0; first < count; first = end) {
    const bool minify = minified(first);
    while (end < count && minified(end) == minify) ++end;
    (minify ? sampler.minFilterProc : sampler.magFilterProc)(sampler, points + first, texels + first, end - first);
  }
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
  sampler.needsLod = params.minFilter != params.magFilter;
  sampler.texProc = sampler.needsLod ? SwTexMagOrMin : sampler.magFilterProc;

  const bool nearestMipmap =
      params.minFilter == GL_NEAREST_MIPMAP_NEAREST || params.minFilter == GL_NEAREST_MIPMAP_LINEAR;
  sampler.minifyThreshold = params.magFilter == GL_LINEAR && nearestMipmap ? 2 : 1;

  // The single row of a one-dimensional texture repeats, so t makes no difference to it.
  const int32_t clampS = params.wrapS == GL_REPEAT ? 0 : -1;
  const int32_t clampT = params.wrapT == GL_REPEAT || object.dimensions == 1 ? 0 : -1;
  constexpr float kFarthestRepeat = 0x1p30f;
  const float overhangS = clampS ? 0 : kFarthestRepeat, overhangT = clampT ? 0 : kFarthestRepeat;
  sampler.clampedAxes = Int4{{clampS, clampS, clampT, clampT}};
  sampler.overhang = {overhangS, overhangS, overhangT, overhangT};
}

}  // namespace qm
