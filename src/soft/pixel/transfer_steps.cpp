/*
 * Turns rows of float components into RGBA, or adjusts depth, stencil and index rows that keep one
 * float per pixel. The pickers fix the colour format at compile time through ToRgba, while scales,
 * maps and channel maxima are read from the context each time a step runs. IndexArithmetic applies
 * shift and offset before any map is consulted.
 */
#include "soft/pixel/transfer_steps.h"

#include <cmath>

#include "soft/pixel/buffer_units.h"
#include "soft/pixel/color_layout.h"
#include "soft/pixel/color_transfer.h"

namespace qm {
namespace {

// Writes `convert(channel, component)` to each channel that the format has, and `fill` to the others.
template <GLenum kFormat, class Convert>
void ToRgba(const PixelSpan& span, const void* in, void* out, const Color fill, Convert convert) {
  static constexpr ColorLayout kLayout = ColorLayoutOf(kFormat);
  const auto* __restrict from = static_cast<const float*>(in);
  auto* __restrict to = static_cast<float*>(out);
  for (int32_t i = 0; i < span.width; ++i, from += kLayout.components, to += kChannelCount) {
    Unrolled<kChannelCount>([&]<int kChannel> {
      constexpr int kComponent = kLayout.componentOf[kChannel];
      if constexpr (kComponent == ColorLayout::kAbsent)
        to[kChannel] = fill[kChannel];
      else
        to[kChannel] = convert(kChannel, from[kComponent]);
    });
  }
}

template <GLenum kFormat>
void SpanExpand(GLContext& ctx, const PixelSpan& span, const void* in, void* out) {
  const Color units = span.bufferUnits ? ChannelMaxima(ctx) : kUnitColor;
  // A missing alpha is filled with its full value in the units in use. With a channel maximum of
  // 255, a component of 0.5 becomes 127.5 and an absent alpha 255.
  ToRgba<kFormat>(span, in, out, {0, 0, 0, units[kChannelAlpha]},
                  [units](int channel, float component) { return component * units[channel]; });
}

template <GLenum kFormat>
void SpanTransferColor(GLContext& ctx, const PixelSpan& span, const void* in, void* out) {
  // The kind of transfer is chosen once per row, not per component. Channels that the format lacks
  // bypass `transfer`, so the fill colour must already be a finished result.
  WithColorTransfer(ctx.pixel, ChannelMaxima(ctx),
                    [&](auto transfer) { ToRgba<kFormat>(span, in, out, ctx.pixel.transferFillColor, transfer); });
}

// GL_INDEX_SHIFT and GL_INDEX_OFFSET for indices of a given number of bits.
class IndexArithmetic {
 public:
  // At most one of the two shifts becomes nonzero. With 8 bits, a shift of 10 is cut to 8, and a
  // shift of -3 gives a right shift of 3.
  IndexArithmetic(const PixelTransfer& transfer, int32_t bits) : offset_(transfer.indexOffset) {
    // Shifting a 32-bit value by 32 or more is undefined, so both counts are kept below that.
    constexpr uint32_t kShiftMask = 31;
    const uint32_t shift = transfer.indexShift;
    if (transfer.indexShift < 0)
      right_ = -shift & kShiftMask;
    else
      left_ = Min<uint32_t>(shift > static_cast<uint32_t>(bits) ? shift & kShiftMask : shift, bits) & kShiftMask;
  }

  int32_t operator()(float index) const {
    constexpr float kQuickRoundingLimit = 0x1p22f;
    // Large values round through 64 bits and then keep their low 32: 4294967040, a possible
    // GL_UNSIGNED_INT index, becomes -256 with the same bit pattern.
    const auto whole =
        static_cast<int32_t>(std::fabs(index) < kQuickRoundingLimit ? RoundToInt(index) : RoundToInt64(index));
    // The right shift is signed and keeps the sign; the left shift and the sum are unsigned, so
    // overflow wraps. Index 5 with shift 2 and offset 1 gives 21.
    return static_cast<int32_t>((static_cast<uint32_t>(whole >> right_) << left_) + offset_);
  }

 private:
  uint32_t left_ = 0;
  uint32_t right_ = 0;
  uint32_t offset_;
};

// A null `map` leaves the adjusted index as it is.
void IndicesToIndices(const PixelSpan& span, const void* in, void* out, IndexArithmetic adjust, const PixelMap* map) {
  const auto* from = static_cast<const float*>(in);
  auto* to = static_cast<float*>(out);
  for (int32_t i = 0; i < span.width; ++i) {
    const int32_t index = adjust(from[i]);
    to[i] = static_cast<float>(map ? LookUpIndex(*map, index).index : index);
  }
}

}  // namespace

SpanStep SpanPickExpand(GLenum format) {
  return PickByColorFormat(format, []<GLenum kFormat> { return &SpanExpand<kFormat>; });
}

SpanStep SpanPickTransferColor(GLenum format) {
  return PickByColorFormat(format, []<GLenum kFormat> { return &SpanTransferColor<kFormat>; });
}

void SpanTransferDepth(GLContext& ctx, const PixelSpan& span, const void* in, void* out) {
  const float scale = ctx.pixel.modes.transfer.depthScale;
  const float bias = ctx.pixel.modes.transfer.depthBias;
  const auto* from = static_cast<const float*>(in);
  auto* to = static_cast<float*>(out);
  // PlanChain adds no source clamp when a transfer runs, so this one must limit the result: scale
  // 2 and bias -0.5 take 0.9 to 1.3, stored as 1.
  for (int32_t i = 0; i < span.width; ++i) to[i] = Clamp(from[i] * scale + bias, 0.0f, 1.0f);
}

void SpanTransferStencil(GLContext& ctx, const PixelSpan& span, const void* in, void* out) {
  const PixelTransfer& transfer = ctx.pixel.modes.transfer;
  IndicesToIndices(span, in, out, IndexArithmetic(transfer, ctx.visual.stencilBits),
                   transfer.mapStencil ? &ctx.pixel.Map(GL_PIXEL_MAP_S_TO_S) : nullptr);
}

void SpanTransferIndex(GLContext& ctx, const PixelSpan& span, const void* in, void* out) {
  const PixelTransfer& transfer = ctx.pixel.modes.transfer;
  const IndexArithmetic adjust(transfer, ctx.visual.colorBits);
  if (span.dst.format == GL_COLOR_INDEX)
    return IndicesToIndices(span, in, out, adjust, transfer.mapColor ? &ctx.pixel.Map(GL_PIXEL_MAP_I_TO_I) : nullptr);

  const Color units = span.bufferUnits ? ChannelMaxima(ctx) : kUnitColor;
  const auto* from = static_cast<const float*>(in);
  auto* to = static_cast<float*>(out);
  for (int32_t i = 0; i < span.width; ++i) {
    const int32_t index = adjust(from[i]);
    // Adding the channel works because the enums from GL_PIXEL_MAP_I_TO_R to GL_PIXEL_MAP_I_TO_A
    // are consecutive. Each index read yields four floats.
    for (int channel = 0; channel < kChannelCount; ++channel)
      *to++ = LookUpIndex(ctx.pixel.Map(GL_PIXEL_MAP_I_TO_R + channel), index).color * units[channel];
  }
}

}  // namespace qm
