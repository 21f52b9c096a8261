// The line chain: the steps that only lines have, its runner and its assembly.
#include <cmath>

#include "core/context.h"
#include "icd/access.h"
#include "soft/buffer/color_store.h"
#include "soft/fragment/fragment.h"
#include "soft/raster/span_walk.h"
#include "soft/raster/steps.h"

namespace qm {
namespace {

constexpr int32_t kStippleBits = 16;

// Each pattern bit, lowest first, covers stippleRepeat pixels, and the remainder wraps the pattern
// round. With a repeat of 3, positions 0 to 2 read bit 0, 3 to 5 read bit 1, and 48 reads bit 0
// again.
bool StippleAt(const GLContext& ctx, int32_t position) {
  return (ctx.line.stipplePattern >> (position / ctx.line.stippleRepeat % kStippleBits)) & 1;
}

bool SwLineStipple(GLContext& ctx) {
  SwSpanState& span = ctx.raster.span;
  // Read before the advance below, which already moves the counter to where the next span begins.
  const int32_t position = ctx.raster.line.stipplePosition;
  SwLineAdvanceStipple(ctx, span.length);
  return TestPixels<false>(span, [&](int32_t i) { return StippleAt(ctx, position + i); });
}

template <bool kMasked>
bool SwLineClip(GLContext& ctx) {
  SwSpanState& span = ctx.raster.span;
  const auto inside = [&](int32_t i) {
    const auto [x, y] = ctx.raster.line.path.At(i);
    return span.clip.Contains(x, y);
  };
  // The path moves one way on each axis and the clip is a rectangle, so when both ends are inside,
  // everything between them is too.
  if (inside(0) && inside(span.length - 1)) return false;
  return TestPixels<kMasked>(span, inside);
}

// The pattern, blended between the two pixels' worth of it that a point lies between.
float SmoothStipple(const GLContext& ctx, float along) {
  // The Max keeps the sum from falling below stipplePosition, so the cast rounds down. With
  // stipplePosition 0 and along 2.25, position is 1.75: a quarter of pixel 1's bit and three
  // quarters of pixel 2's.
  const float position = Max(along, 0.5f) - 0.5f + ctx.raster.line.stipplePosition;
  const auto whole = static_cast<int32_t>(position);
  const float share = position - whole;
  return (1 - share) * StippleAt(ctx, whole) + share * StippleAt(ctx, whole + 1);
}

template <bool kMasked>
bool SwLineCoverage(GLContext& ctx) {
  SwSpanState& span = ctx.raster.span;
  const SwLineState& line = ctx.raster.line;
  // Coverage falls to 0 over one pixel centred on the line's edge. At width 1 reach is 1, so a
  // pixel centre on the axis gets 1, one 0.5 away gets 0.5, and one a whole pixel away gets 0.
  const float reach = ctx.line.smoothWidth / 2 + 0.5f;
  const bool stippled = ctx.derivedFlags.Has(Derived::kLineStipple);
  const auto ramp = [](float distance) { return Clamp(distance, 0.0f, 1.0f); };

  return TestPixels<kMasked>(span, [&](int32_t i) {
    const PixelPosition pixel = line.path.At(i);
    const float along = line.smooth.Along(pixel);
    float coverage = ramp(reach - std::abs(line.smooth.Across(pixel)));
    coverage *= ramp(along + 0.5f) * ramp(line.smooth.lineLength + 0.5f - along);
    if (stippled) coverage *= SmoothStipple(ctx, along);
    span.colors[i] = span.colors[i] * Float4(1, 1, 1, coverage);
    return coverage > 0;
  });
}

template <bool kMasked>
bool SwLineStoreGeneric(GLContext& ctx) {
  const SwSpanState& span = ctx.raster.span;
  ForEachLivePixel<kMasked>(span, [&](int32_t i) {
    const auto [x, y] = ctx.raster.line.path.At(i);
    span.colorBuffer->storePixel(ctx, *span.colorBuffer, {x, y, 0, span.colors[i].ToColor()});
  });
  return false;
}

template <bool kDither, bool kMasked>
bool SwLineStore16(GLContext& ctx) {
  const RenderAccess access{ctx};
  if (!access) return false;
  const SwSpanState& span = ctx.raster.span;
  const ColorBuffer& buffer = *span.colorBuffer;
  const Rect reach = buffer.Reach();
  const PixelLayout<uint16_t> layout(buffer);
  ForEachLivePixel<kMasked>(span, [&](int32_t i) {
    const auto [x, y] = ctx.raster.line.path.At(i);
    if (reach.Contains(x, y))
      *buffer.Address<uint16_t>(x, y) = layout.Pack<Halves::kToEven>(span.colors[i], DitherRow(kDither, y)[x & 3]);
  });
  return false;
}

SpanStepProcs PickStore(const GLContext& ctx) {
  if (!ColorBufIsPlain16(ctx, *ctx.buffers.drawBufferRecord) || ctx.derivedFlags.Has(Derived::kOwnershipTest)) {
    return {SwLineStoreGeneric<false>, SwLineStoreGeneric<true>};
  }
  if (ctx.derivedFlags.Has(Derived::kDither)) return {SwLineStore16<true, false>, SwLineStore16<true, true>};
  return {SwLineStore16<false, false>, SwLineStore16<false, true>};
}

void SwLineRunChain(GLContext& ctx) { SwRunChain(ctx, ctx.raster.lineChain, 0, Alive::kAll); }

// Every pass starts from the pixels that the stipple has left.
void SwLineRunWide(GLContext& ctx) {
  const SpanChain& chain = ctx.raster.lineChain;
  // The stipple runs once here, so its counter advances by one span however many passes follow.
  const Alive alive = SwRunSteps(ctx, chain, 0, chain.passStart, Alive::kAll);
  const SpanMask stippled = ctx.raster.span.mask;
  for (int32_t pass = 0; pass < ctx.raster.line.passCount; ++pass) {
    // The steps of the last pass may have cleared bits that the next pass, one pixel over, still
    // needs.
    if (alive == Alive::kSome) ctx.raster.span.mask = stippled;
    SwRunChain(ctx, chain, chain.passStart, alive);
    ctx.raster.line.path.MoveAcross();
  }
}

}  // namespace

void SwLineAdvanceStipple(GLContext& ctx, int32_t pixels) {
  int32_t& position = ctx.raster.line.stipplePosition;
  // Kept within one full pattern: with a repeat of 2 the period is 32, so 30 plus 5 pixels gives
  // 3.
  position = (position + pixels) % (kStippleBits * ctx.line.stippleRepeat);
}

void SwBuildLineChain(GLContext& ctx) {
  SpanChain& chain = ctx.raster.lineChain;
  const bool smooth = ctx.enables.Has(Enable::kLineSmooth);
  // Coverage and the alpha test can drop pixels, and a dropped pixel must not update depth or
  // stencil, so those tests wait until after them.
  const bool testsComeLast = smooth || ctx.derivedFlags.Has(Derived::kAlphaTest);
  chain = {};

  // A smooth line takes its stipple in SwLineCoverage instead. The masked variant is null because
  // this step comes first, when every pixel is still alive.
  if (!smooth && ctx.derivedFlags.Has(Derived::kLineStipple)) chain.Add({SwLineStipple, nullptr});
  chain.passStart = chain.count;
  chain.Add({SwLineClip<false>, SwLineClip<true>});
  if (!testsComeLast) AddStencilAndDepthSteps(ctx, chain, SpanShape::kLine);
  AddShadeAndTextureSteps(ctx, chain);
  if (smooth) chain.Add({SwLineCoverage<false>, SwLineCoverage<true>});
  AddSecondaryColorStep(ctx, chain);
  AddAlphaTestStep(ctx, chain);
  if (testsComeLast) AddStencilAndDepthSteps(ctx, chain, SpanShape::kLine);

  chain.split = chain.count;
  chain.Add(PickStore(ctx));
  // Smooth lines need one pass at any width, since SwLineCoverage takes the width from
  // smoothWidth.
  chain.runner = !smooth && ctx.line.integerWidth > 1 ? SwLineRunWide : SwLineRunChain;
  if (SwDepthRejectsAll(ctx)) chain.runner = NopRoutine;
}

}  // namespace qm
