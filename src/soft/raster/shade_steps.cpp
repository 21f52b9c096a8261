// The steps that give the pixels of a span or a line their colours.
#include <algorithm>
#include <bit>

#include "core/context.h"
#include "soft/raster/span_walk.h"
#include "soft/raster/steps.h"
#include "soft/texture/sampler.h"

namespace qm {
namespace {

void Interpolate(Float4* out, Float4 value, Float4 step, int32_t count) {
  for (int32_t i = 0; i < count; ++i, value += step) out[i] = value;
}

// Fills every pixel, live or dead, and drops none, which is why one routine serves both variants
// of the step.
template <bool kSecondary>
bool SwSpanShadeSmooth(GLContext& ctx) {
  SwSpanState& span = ctx.raster.span;
  Interpolate(span.colors.data(), span.start.color, span.step.color, span.length);
  if (kSecondary) Interpolate(span.secondaryColors.data(), span.start.secondary, span.step.secondary, span.length);
  return false;
}

template <bool kSecondary>
bool SwSpanShadeFlat(GLContext& ctx) {
  SwSpanState& span = ctx.raster.span;
  std::fill_n(span.colors.begin(), span.length, span.start.color);
  if (kSecondary) std::fill_n(span.secondaryColors.begin(), span.length, span.start.secondary);
  return false;
}

SamplePoint Project(const Float4& values) {
  constexpr int32_t kSmallestUsableQ = 0x3FFFFF;  // as bits: below it lie the negative and the tiniest numbers
  // Read as an integer, a negative float is negative and zero is 0, so one comparison refuses
  // both, along with tiny values, before the division. A q of 1.0 is 0x3F800000 and passes.
  if (std::bit_cast<int32_t>(values[kTexQ]) < kSmallestUsableQ) return {0, 0, 0};
  const Float4 projected = values / Float4(values[kTexQ]);
  return {projected[kTexS], projected[kTexT], projected[kTexLod]};
}

template <bool kMasked>
bool SwSpanTexture(GLContext& ctx) {
  static_assert(kPixelsPerMaskWord <= kMaxSampleRun);
  SwSpanState& span = ctx.raster.span;
  const bool severalUnits = ctx.texture.unitsInEffectCount > 1;
  auto next = span.start.tex;

  ForEachWord<kMasked>(span, [&](int32_t first, uint32_t live) {
    const int32_t count = Min(span.length - first, kPixelsPerMaskWord);
    Float4* colors = &span.colors[first];
    Float4 kept[kPixelsPerMaskWord];
    const Float4* primary = severalUnits ? kept : colors;
    // Each unit writes over the colours, but a later one may still need the untextured primary, so
    // it is copied first. A lone unit can read it from the colours themselves.
    if (severalUnits) std::copy_n(colors, count, kept);

    for (const SwSampler& sampler : ctx.raster.samplers) {
      if (!sampler.texture) continue;
      SamplePoint points[kPixelsPerMaskWord];
      Float4 values = next[sampler.unit];
      const Float4 step = span.step.tex[sampler.unit];
      // Dead pixels are stepped over too, so that points[i] stays matched to pixel i and the next
      // word goes on from the right values.
      for (int32_t i = 0; i < count; ++i, values += step) points[i] = Project(values);
      next[sampler.unit] = values;
      // Run positions count from the word's first pixel, as do points, colors and primary.
      ForEachRun(live, [&](int32_t at, int32_t length) {
        SwTexApply(ctx, sampler, points + at, colors + at, primary + at, length);
      });
    }
  });
  return false;
}

bool SwSpanAddSecondary(GLContext& ctx) {
  SwSpanState& span = ctx.raster.span;
  const Float4 maxima(ctx.buffers.front.maxFloat);
  for (int32_t i = 0; i < span.length; ++i) {
    // Relies on the shade step having filled secondaryColors; both hang on the same
    // kSeparateSpecular flag.
    span.colors[i] = AddSecondary(span.colors[i], span.secondaryColors[i], maxima);
  }
  return false;
}

}  // namespace

// Shading goes in first because texturing works on the colours it writes.
void AddShadeAndTextureSteps(const GLContext& ctx, SpanChain& chain) {
  const bool secondary = ctx.derivedFlags.Has(Derived::kSeparateSpecular);
  const SpanProc smooth = secondary ? SwSpanShadeSmooth<true> : SwSpanShadeSmooth<false>;
  const SpanProc flat = secondary ? SwSpanShadeFlat<true> : SwSpanShadeFlat<false>;
  const SpanProc shade = ctx.derivedFlags.Has(Derived::kSmoothShading) ? smooth : flat;
  chain.Add({shade, shade});
  if (ctx.derivedFlags.Has(Derived::kTexture)) chain.Add({SwSpanTexture<false>, SwSpanTexture<true>});
}

// Belongs after the texture step in a chain, so that the secondary colour is not textured.
void AddSecondaryColorStep(const GLContext& ctx, SpanChain& chain) {
  if (ctx.derivedFlags.Has(Derived::kSeparateSpecular)) chain.Add({SwSpanAddSecondary, SwSpanAddSecondary});
}

}  // namespace qm
