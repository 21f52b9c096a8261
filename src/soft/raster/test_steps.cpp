// The alpha, stencil and depth steps of the span and line chains.
#include <cmath>

#include "core/context.h"
#include "soft/buffer/stencil_buffer.h"
#include "soft/fragment/fragment.h"
#include "soft/raster/span_walk.h"
#include "soft/raster/steps.h"

namespace qm {
namespace {

template <SpanShape kShape>
PixelPosition PixelAt(const GLContext& ctx, int32_t index) {
  if constexpr (kShape == SpanShape::kLine) return ctx.raster.line.path.At(index);
  return {ctx.raster.span.x + index, ctx.raster.span.y};
}

// Reads `span.colors`, so the shading steps must have run. ValidatePickSpanProcs puts the stencil
// and depth steps behind this one, so that a pixel lost here changes neither buffer.
template <bool kMasked>
bool SwSpanAlphaTest(GLContext& ctx) {
  SwSpanState& span = ctx.raster.span;
  return TestPixels<kMasked>(span, [&](int32_t i) { return SwAlphaTest(ctx.buffers, span.colors[i].Alpha()); });
}

template <SpanShape kShape, bool kMasked>
bool SwSpanStencilTest(GLContext& ctx) {
  return TestPixels<kMasked>(ctx.raster.span, [&](int32_t i) {
    const auto [x, y] = PixelAt<kShape>(ctx, i);
    return StencilBufTest(ctx.buffers.stencil, x, y);
  });
}

template <SpanShape kShape>
void ApplyStencilOp(GLContext& ctx, const StencilBuffer::Table& op, int32_t first, uint32_t pixels) {
  ForEachPixel(pixels, [&](int32_t i) {
    const auto [x, y] = PixelAt<kShape>(ctx, first + i);
    StencilBufApplyOp(ctx.buffers.stencil, op, x, y);
  });
}

template <SpanShape kShape, bool kMasked>
bool SwSpanStencilOp(GLContext& ctx) {
  ForEachWord<kMasked>(ctx.raster.span, [&](int32_t first, uint32_t live) {
    ApplyStencilOp<kShape>(ctx, ctx.buffers.stencil.zPassTable, first, live);
  });
  // No pixel is lost here. False tells the runner that the mask is unwritten in the unmasked form,
  // and that pixels are left in the masked one.
  return false;
}

// Slivers have steps of any size. The limit is far outside the depth range, and a span of such steps cannot overflow.
int64_t WholeDepth(double z) {
  // Converting a NaN to an integer is undefined, hence the 0. A span has fewer than 2^12 pixels,
  // so `first * zStep` stays below 2^62 and leaves room to add `z`.
  constexpr double kLimit = 0x1p50;
  return std::isnan(z) ? 0 : static_cast<int64_t>(Clamp(z, -kLimit, kLimit));
}

// Each word starts from the exact depth and goes on by the step of the stored value, which has lost its low bits.
template <SpanShape kShape, bool kStencilOps, bool kMasked>
bool SwSpanDepthTest(GLContext& ctx) {
  SwSpanState& span = ctx.raster.span;
  const DepthBuffer& depth = ctx.buffers.depth;
  const int64_t z = WholeDepth(span.start.z), zStep = WholeDepth(span.step.z);
  // The shift drops the fraction of the step. With a shift of 8, z 0 and zStep 384, the step is 1
  // instead of 1.5, and pixel 32 would get 32; starting its word afresh gives 32 * 384 >> 8 = 48.
  const int64_t step = zStep >> depth.depthShift;

  return TestWords<kMasked>(span, [&](int32_t first, uint32_t live) {
    const int64_t value = (z + first * zStep) >> depth.depthShift;
    uint32_t passed;
    if constexpr (kShape == SpanShape::kRow) {
      passed = depth.depthCompareProc(depth, span.x + first, span.y, value, step, live);
    } else {
      // A line's pixels need not be neighbours in a row, so each is compared alone, as a word with
      // one live bit and a depth that is already stepped.
      passed = KeepPixels(live, [&](int32_t i) {
        const auto [x, y] = PixelAt<kShape>(ctx, first + i);
        return depth.depthCompareProc(depth, x, y, value + i * step, 0, PixelBit(0)) != 0;
      });
    }
    if constexpr (kStencilOps) {
      ApplyStencilOp<kShape>(ctx, ctx.buffers.stencil.zPassTable, first, passed);
      // `live & ~passed` leaves out the pixels that were dead before this step, which must get
      // neither operation.
      ApplyStencilOp<kShape>(ctx, ctx.buffers.stencil.zFailTable, first, live & ~passed);
    }
    return passed;
  });
}

template <SpanShape kShape>
void AddStencilAndDepthSteps(const GLContext& ctx, SpanChain& chain) {
  const bool depthTest = ctx.derivedFlags.Has(Derived::kDepthTest);
  if (!ctx.derivedFlags.Has(Derived::kStencilTest)) {
    if (depthTest) chain.Add({SwSpanDepthTest<kShape, false, false>, SwSpanDepthTest<kShape, false, true>});
    return;
  }
  chain.Add({SwSpanStencilTest<kShape, false>, SwSpanStencilTest<kShape, true>});
  if (depthTest) {
    chain.Add({SwSpanDepthTest<kShape, true, false>, SwSpanDepthTest<kShape, true, true>});
  } else {
    // Without a depth test, a pixel that passes the stencil test counts as a depth pass.
    chain.Add({SwSpanStencilOp<kShape, false>, SwSpanStencilOp<kShape, true>});
  }
}

}  // namespace

void AddAlphaTestStep(const GLContext& ctx, SpanChain& chain) {
  if (ctx.derivedFlags.Has(Derived::kAlphaTest)) chain.Add({SwSpanAlphaTest<false>, SwSpanAlphaTest<true>});
}

void AddStencilAndDepthSteps(const GLContext& ctx, SpanChain& chain, SpanShape shape) {
  if (shape == SpanShape::kRow) return AddStencilAndDepthSteps<SpanShape::kRow>(ctx, chain);
  AddStencilAndDepthSteps<SpanShape::kLine>(ctx, chain);
}

// With a stencil test the chain must run even for GL_NEVER, since a failed depth test can still
// change the stencil buffer through `zFailTable`.
bool SwDepthRejectsAll(const GLContext& ctx) {
  const Flags<Derived> flags = ctx.derivedFlags;
  return flags.Has(Derived::kDepthTest) && !flags.Has(Derived::kStencilTest) && ctx.depth.func == GL_NEVER;
}

}  // namespace qm
