/*
 * Reads one row of pixels from the colour, depth or stencil buffer, starting at the span's readX
 * and readY. SpanPickReader gives readers that deliver floats for the rest of a chain, while
 * SpanPickDirectReader gives readers whose output is already in the destination's format and type.
 * Most of them walk the row with ReadRow. The byte reader instead goes through buffer memory by
 * pointer, so it is chosen only if the whole span lies within the buffer's reach.
 */
#include "soft/pixel/frame_read.h"

#include <cstring>

#include "core/context.h"
#include "soft/buffer/depth_buffer.h"
#include "soft/buffer/stencil_buffer.h"
#include "soft/pixel/color_layout.h"

namespace qm {
namespace {

// With kSkip, x moves on by the run of the pixel just read: runs of 2 and 3 read columns x, x + 2
// and x + 5. The span needs a run for each of its `width` pixels.
template <bool kSkip, class Value, class Fetch>
void ReadRow(const PixelSpan& span, Value* out, Fetch fetch) {
  auto x = static_cast<int32_t>(span.readX);
  const auto y = static_cast<int32_t>(span.readY);
  for (int32_t i = 0; i < span.width; x += kSkip ? span.zoomRuns[i] : 1, ++i) out[i] = fetch(x, y);
}

template <bool kSkip>
void SpanReadColor(GLContext& ctx, const PixelSpan& span, void* out) {
  const ColorBuffer& buffer = *ctx.buffers.readBufferRecord;
  auto* const colors = static_cast<Color*>(out);
  // Skipped columns have to be fetched one by one, whereas adjacent ones come from a single call.
  if constexpr (kSkip)
    ReadRow<kSkip>(span, colors, [&](int32_t x, int32_t y) {
      Color color;
      buffer.fetchSpan(buffer, x, y, &color, 1);
      return color;
    });
  else
    buffer.fetchSpan(buffer, static_cast<int32_t>(span.readX), static_cast<int32_t>(span.readY), colors, span.width);
}

template <bool kSkip>
void SpanReadDepth(GLContext& ctx, const PixelSpan& span, void* out) {
  const DepthBuffer& buffer = ctx.buffers.depth;
  // The shift takes fullScaleZ down to the units of the stored values: 0xFFFFFFFF with a
  // depthShift of 16 gives 65535, which then reads as 1.0. The lower limit of 1 prevents a
  // division by zero.
  const double scale = 1.0 / Max(buffer.fullScaleZ >> buffer.depthShift, 1u);
  ReadRow<kSkip>(span, static_cast<float*>(out),
                 [&](int32_t x, int32_t y) { return static_cast<float>(DepthBufFetch(buffer, x, y) * scale); });
}

template <bool kSkip>
void SpanReadStencil(GLContext& ctx, const PixelSpan& span, void* out) {
  ReadRow<kSkip>(span, static_cast<float*>(out), [&](int32_t x, int32_t y) { return StencilBufFetch(ctx, x, y); });
}

// The stored value in the top bits, zeros below it.
void SpanReadDepthInt(GLContext& ctx, const PixelSpan& span, void* out) {
  const DepthBuffer& buffer = ctx.buffers.depth;
  ReadRow<false>(span, static_cast<uint32_t*>(out),
                 [&](int32_t x, int32_t y) { return DepthBufFetch(buffer, x, y) << buffer.depthShift; });
}

// Channels of eight bits come out of the float chain as they went in, so they only need reordering.
template <GLenum kFormat>
void SpanReadColorBytes(GLContext& ctx, const PixelSpan& span, void* out) {
  static constexpr ColorLayout kLayout = ColorLayoutOf(kFormat);
  const ColorBuffer& buffer = *ctx.buffers.readBufferRecord;
  const uint32_t* __restrict from =
      buffer.Address<uint32_t>(static_cast<int32_t>(span.readX), static_cast<int32_t>(span.readY));
  auto* __restrict to = static_cast<uint8_t*>(out);
  const uint32_t shifts[] = {buffer.red.shift, buffer.green.shift, buffer.blue.shift, buffer.alpha.shift};
  // A buffer without alpha reads as opaque, because these bits are ORed over whatever the pixel
  // holds there.
  const uint32_t absentAlpha = buffer.alpha.maxInt == 0 ? UINT8_MAX : 0;

  for (int32_t i = 0, width = span.width; i < width; ++i, to += kLayout.components) {
    uint32_t group = 0;
    Unrolled<kLayout.components>([&]<int kComponent> {
      constexpr int kChannel = kLayout.ChannelOf(kComponent);
      const uint32_t byte = (from[i] >> shifts[kChannel] & UINT8_MAX) | (kChannel == kChannelAlpha ? absentAlpha : 0);
      group |= byte << 8 * kComponent;
    });
    // The first component is in the lowest byte, so this relies on a little-endian host. Copying
    // only `components` bytes keeps a three-byte group from writing past the end of the row.
    std::memcpy(to, &group, kLayout.components);
  }
}

bool HasByteChannels(const ColorBuffer& buffer) {
  // The maxFloat of alpha must be 255 as well, even in a buffer whose alpha.maxInt is 0.
  return buffer.bytesPerPixel == sizeof(uint32_t) && buffer.maxFloat == Color{255, 255, 255, 255};
}

bool IsWithinReach(const GLContext& ctx, const PixelSpan& span) {
  const Rect reach = ctx.buffers.readBufferRecord->Reach();
  const auto x = static_cast<int32_t>(span.readX);
  const auto y = static_cast<int32_t>(span.readY);
  // Two opposite corners are enough for a rectangle. The rows advance by the surface's yStep, so
  // the last one may lie above or below the first.
  return reach.Contains(x, y) && reach.Contains(x + span.width - 1, y + (span.height - 1) * ctx.surface.yStep);
}

}  // namespace

SpanReader SpanPickReader(GLenum format, bool skip) {
  switch (format) {
    case GL_DEPTH_COMPONENT: return skip ? SpanReadDepth<true> : SpanReadDepth<false>;
    case GL_STENCIL_INDEX: return skip ? SpanReadStencil<true> : SpanReadStencil<false>;
    default: return skip ? SpanReadColor<true> : SpanReadColor<false>;
  }
}

SpanReader SpanPickDirectReader(const GLContext& ctx, const PixelSpan& span) {
  // This comes first because a depth read does not depend on the layout of the colour buffer.
  if (span.dst.format == GL_DEPTH_COMPONENT && span.dst.type == GL_UNSIGNED_INT) return SpanReadDepthInt;
  if (span.dst.type != GL_UNSIGNED_BYTE || !HasByteChannels(*ctx.buffers.readBufferRecord) || !IsWithinReach(ctx, span))
    return nullptr;
  return PickMember<GL_RGBA, GL_RGB, GL_BGRA_EXT, GL_BGR_EXT, GL_ABGR_EXT>(
      span.dst.format, []<GLenum kFormat> { return &SpanReadColorBytes<kFormat>; });
}

}  // namespace qm
