// The polygon span chain: its clip and stipple steps, its runner and its assembly.
#include <bit>

#include "core/context.h"
#include "soft/raster/pickers.h"
#include "soft/raster/span_walk.h"
#include "soft/raster/steps.h"

namespace qm {
namespace {

// The fill has clipped the rows. Only whole words are cut off on the left, so that the depth values, which are stepped
// word by word, do not depend on the scissor box.
bool SwSpanClip(GLContext& ctx) {
  SwSpanState& span = ctx.raster.span;
  const int32_t end = Min(span.x + span.length, span.clip.right);
  if (end <= Max(span.x, span.clip.left)) return span.rejected = true;

  const int32_t outside = Max(span.clip.left - span.x, 0);
  const int32_t skipped = outside / kPixelsPerMaskWord * kPixelsPerMaskWord;
  if (skipped > 0) {
    span.x += skipped;
    span.start = span.start + span.step * skipped;
  }
  span.length = Min(end - span.x, kMaxSpanLength);
  if (outside == 0) return false;

  span.mask.fill(~0u);
  span.mask[0] >>= outside - skipped;
  return true;
}

template <bool kMasked>
bool SwSpanStipple(GLContext& ctx) {
  SwSpanState& span = ctx.raster.span;
  const uint32_t pattern = SwStippleWord(ctx, span.x, span.y);
  const bool result = TestWords<kMasked>(span, [&](int32_t, uint32_t live) { return live & pattern; });
  // A stippled span always takes the masked store, which rounds differently, even if it has lost no pixel.
  return !kMasked || result;
}

void SwSpanRunChain(GLContext& ctx) { SwRunChain(ctx, ctx.raster.spanChain, 0, Alive::kAll); }

}  // namespace

Alive SwRunSteps(GLContext& ctx, const SpanChain& chain, int32_t begin, int32_t end, Alive alive) {
  SwSpanState& span = ctx.raster.span;
  span.rejected = false;
  for (int32_t i = begin; i < end && alive != Alive::kNone; ++i) {
    if (alive == Alive::kSome) {
      if (chain.steps[i].masked(ctx)) alive = Alive::kNone;
    } else if (chain.steps[i].unmasked(ctx)) {
      alive = span.rejected ? Alive::kNone : Alive::kSome;
    }
  }
  return alive;
}

// The stores change neither the colours nor the mask, so the second buffer gets what the first one got.
void SwRunChain(GLContext& ctx, const SpanChain& chain, int32_t begin, Alive alive) {
  alive = SwRunSteps(ctx, chain, begin, chain.split, alive);
  BufferState& buffers = ctx.buffers;
  const auto storeTo = [&](ColorBuffer& buffer) {
    ctx.raster.span.colorBuffer = &buffer;
    SwRunSteps(ctx, chain, chain.split, chain.count, alive);
  };
  if (!buffers.bothBuffers) return storeTo(*buffers.drawBufferRecord);
  storeTo(buffers.front);
  storeTo(buffers.back);
}

uint32_t SwStippleWord(const GLContext& ctx, int32_t x, int32_t y) {
  const auto row = static_cast<uint32_t>(ctx.surface.yInverted ? ctx.surface.height - y - 1 : y);
  const auto& pattern = ctx.raster.polygonStipple;
  return std::rotl(pattern[row % pattern.size()], x);
}

void ValidatePickSpanProcs(GLContext& ctx) {
  SpanChain& chain = ctx.raster.spanChain;
  const bool alphaTest = ctx.derivedFlags.Has(Derived::kAlphaTest);
  chain = {};

  // Even a viewport inside the clip box needs this step: the clip volume hint lets vertices out of the viewport.
  chain.Add({SwSpanClip, nullptr});
  if (ctx.derivedFlags.Has(Derived::kPolygonStipple)) chain.Add({SwSpanStipple<false>, SwSpanStipple<true>});
  if (!alphaTest) AddStencilAndDepthSteps(ctx, chain, SpanShape::kRow);
  AddShadeAndTextureSteps(ctx, chain);
  AddSecondaryColorStep(ctx, chain);
  AddAlphaTestStep(ctx, chain);
  if (alphaTest) AddStencilAndDepthSteps(ctx, chain, SpanShape::kRow);

  chain.split = chain.count;
  const ColorBuffer& buffer = *ctx.buffers.drawBufferRecord;
  chain.Add({buffer.storeSpan, buffer.storeSpanMasked});
  chain.runner = SwSpanRunChain;
  if (SwDepthRejectsAll(ctx)) chain.runner = NopRoutine;
}

}  // namespace qm
