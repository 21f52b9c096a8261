/*
 * Draws byte images straight into a 16-bit colour buffer, one pixel at a time. PixPickDirect16
 * looks at the image and the state and returns a drawer, or none if the image has to go through
 * the span chain. The span has to be clipped to PixDirectBox before it is drawn, because the
 * drawers check no bounds. They share ForEachPixel for the walk over rows and columns, and differ
 * in how they pack or test a pixel.
 */
#include "soft/pixel/direct16.h"

#include <bit>
#include <cmath>

#include "core/context.h"
#include "soft/pixel/color_layout.h"

namespace qm {
namespace {

// Each multiple of 17 from 0 to 255 occurs once, so the rounding thresholds are spread evenly over
// a block of 4 by 4 pixels.
constexpr uint8_t kDitherMatrixScaled[4][4] = {
    {0, 136, 34, 170}, {204, 68, 238, 102}, {51, 187, 17, 153}, {255, 119, 221, 85}};

// Packs the high bits of three bytes into a pixel.
class TruncatingPacker {
 public:
  explicit TruncatingPacker(const ColorBuffer& buffer) {
    Fill(red_, buffer.red);
    Fill(green_, buffer.green);
    Fill(blue_, buffer.blue);
  }

  uint16_t operator()(uint8_t red, uint8_t green, uint8_t blue) const {
    return static_cast<uint16_t>(red_[red] | green_[green] | blue_[blue]);
  }

 private:
  using Table = std::array<uint32_t, 256>;

  static void Fill(Table& table, ColorChannel channel) {
    // A maxInt of 31 drops three bits, so byte 255 becomes 31 before the shift. A maxInt of 0
    // drops all eight, and the channel adds nothing to the pixel.
    const int dropped = 8 - std::bit_width(channel.maxInt);
    for (uint32_t byte = 0; byte < table.size(); ++byte) table[byte] = byte >> dropped << channel.shift;
  }

  Table red_, green_, blue_;
};

// Calls `draw(group, pixel, x, y)` for each pixel of a span at a zoom of 1 or -1.
template <int kGroupBytes, class Draw>
void ForEachPixel(const GLContext& ctx, const PixelSpan& span, Draw draw) {
  const int32_t firstX = span.columns.first;
  const ptrdiff_t step = span.columns.step;
  const int32_t width = span.width;
  for (int32_t row = 0; row < span.height; ++row) {
    const int32_t y = span.rows.first + row * span.rows.step;
    const uint8_t* const in = span.src.row + row * span.src.rowBytes;
    // This is the address of the first column drawn. With a step of -1 the row continues towards
    // lower addresses, which is why the index is signed.
    uint16_t* const out = ctx.buffers.drawBufferRecord->Address<uint16_t>(firstX, y);
#pragma GCC unroll 4
    for (ptrdiff_t i = 0; i < width; ++i) draw(in + i * kGroupBytes, out[i * step], firstX + i * step, y);
  }
}

void PixDrawRgb8Direct16(const GLContext& ctx, const PixelSpan& span) {
  const TruncatingPacker pack(*ctx.buffers.drawBufferRecord);
  ForEachPixel<3>(ctx, span,
                  [&](const uint8_t* rgb, uint16_t& pixel, int32_t, int32_t) { pixel = pack(rgb[0], rgb[1], rgb[2]); });
}

void PixDrawRgb8Direct16Dither(const GLContext& ctx, const PixelSpan& span) {
  const ColorBuffer& buffer = *ctx.buffers.drawBufferRecord;
  const ColorChannel red = buffer.red, green = buffer.green, blue = buffer.blue;
  ForEachPixel<3>(ctx, span, [&](const uint8_t* rgb, uint16_t& pixel, int32_t x, int32_t y) {
    const uint32_t dither = kDitherMatrixScaled[y & 3][x & 3];
    const auto field = [&](uint8_t byte, ColorChannel channel) {
      // Byte 128 with a maxInt of 31 gives 3968, which ends as 15 with a dither of 0 and as 16
      // with 136. The sum stays below 256 * (maxInt + 1), so no field spills into its neighbour
      // and no clamp is needed.
      return (byte * channel.maxInt + dither) >> 8 << channel.shift;
    };
    pixel = static_cast<uint16_t>(field(rgb[0], red) | field(rgb[1], green) | field(rgb[2], blue));
  });
}

template <GLenum kFormat>
void PixDrawRgba8Direct16AlphaTest(const GLContext& ctx, const PixelSpan& span) {
  static constexpr auto kAt = ColorLayoutOf(kFormat).componentOf;
  const TruncatingPacker pack(*ctx.buffers.drawBufferRecord);
  ForEachPixel<4>(ctx, span, [&](const uint8_t* group, uint16_t& pixel, int32_t, int32_t) {
    // The table is indexed by the source's alpha byte. A pixel that fails keeps its stored value.
    if (ctx.buffers.alphaTestTable[group[kAt[kChannelAlpha]]])
      pixel = pack(group[kAt[kChannelRed]], group[kAt[kChannelGreen]], group[kAt[kChannelBlue]]);
  });
}

bool LeavesPixelsAsTheyAre(const PixelState& pixel) {
  const PixelTransfer& transfer = pixel.modes.transfer;
  // A zoom of -1 passes because ForEachPixel can walk backwards. Other sizes would break its rule
  // of one column for each source pixel.
  return std::fabs(transfer.zoomX) == 1 && std::fabs(transfer.zoomY) == 1 && !pixel.transferNeeded.color &&
         transfer.indexShift == 0 && transfer.indexOffset == 0;
}

}  // namespace

bool PixCanWriteDirect16(const GLContext& ctx) {
  constexpr Flags<Derived> kNeedFragments = Derived::kDepthTest | Derived::kPolygonStipple | Derived::kStencilTest |
                                            Derived::kLogicOp | Derived::kBlend | Derived::kColorMask |
                                            Derived::kOwnershipTest;
  // The draw buffer is compared with GL_NONE before its record is read.
  return !ctx.derivedFlags.Any(kNeedFragments) && ctx.fragment.drawBuffer != GL_NONE && !ctx.buffers.bothBuffers &&
         ctx.buffers.drawBufferRecord->bytesPerPixel == sizeof(uint16_t);
}

Rect PixDirectBox(const GLContext& ctx) { return ctx.clipBox.Intersection(ctx.buffers.drawBufferRecord->Reach()); }

DirectImageWriter PixPickDirect16(const GLContext& ctx, GLenum format, GLenum type) {
  const Flags<Derived> flags = ctx.derivedFlags;
  if (type != GL_UNSIGNED_BYTE || !PixCanWriteDirect16(ctx) || flags.Any(Derived::kTexture | Derived::kFog) ||
      !LeavesPixelsAsTheyAre(ctx.pixel))
    return nullptr;

  // Without the alpha test only GL_RGB is taken. With it, the formats that carry alpha are taken,
  // but not together with dithering.
  if (!flags.Has(Derived::kAlphaTest)) {
    if (format != GL_RGB) return nullptr;
    return flags.Has(Derived::kDither) ? PixDrawRgb8Direct16Dither : PixDrawRgb8Direct16;
  }
  if (flags.Has(Derived::kDither)) return nullptr;
  return PickMember<GL_RGBA, GL_BGRA_EXT, GL_ABGR_EXT>(
      format, []<GLenum kFormat> { return &PixDrawRgba8Direct16AlphaTest<kFormat>; });
}

}  // namespace qm
