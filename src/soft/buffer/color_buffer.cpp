/*
 * Works out from the visual's channel masks how a colour pixel is packed, and picks the routines
 * that clear and store it. ColorBufInit sets the layout with every channel writable, and
 * ColorBufPickProcs later narrows the write mask to the GL state. Both end in ApplyWriteMask,
 * which renews masks, format code, clear and stores together so that they agree. A clear goes
 * through the surface's fill operation when no channel is protected, and otherwise through
 * software, pixel by pixel.
 */
#include "soft/buffer/color_buffer.h"

#include <bit>
#include <span>

#include "base/rounding.h"
#include "base/scoped_value.h"
#include "core/context.h"
#include "icd/access.h"
#include "icd/drawable_core.h"
#include "soft/buffer/buffer_set.h"
#include "soft/buffer/color_store.h"

namespace qm {
namespace {

// The mask must be one unbroken run of bits: 0x07E0 gives shift 5 and maximum 63. Zero is handled
// apart, since its 32 trailing zeros would be an invalid shift.
ColorChannel ChannelOf(uint32_t mask) {
  const uint32_t shift = mask != 0 ? std::countr_zero(mask) : 0;
  return {shift, mask >> shift};
}

uint32_t AllChannels(const ColorBuffer& buffer) {
  return buffer.red.Mask() | buffer.green.Mask() | buffer.blue.Mask() | buffer.alpha.Mask();
}

RenderFormat FormatOf(const ColorBuffer& buffer) {
  if (buffer.bytesPerPixel == 2) return RenderFormat::kRgb565;
  const bool rgb = buffer.red.shift == 16 && buffer.green.shift == 8 && buffer.blue.shift == 0;
  if (buffer.bytesPerPixel != 4 || !rgb) return RenderFormat::kNone;
  if (buffer.alpha.maxInt == 0) return RenderFormat::kXrgb8888;
  return buffer.alpha.shift == 24 ? RenderFormat::kArgb8888 : RenderFormat::kNone;
}

void ColorBufClearFill(GLContext& ctx, ColorBuffer& buffer) {
  // The clear colour runs from 0 to 1, so full red in a 5-bit channel at shift 11 becomes 31 <<
  // 11, or 0xF800. A missing channel has maximum 0 and adds nothing.
  const auto field = [](const ColorChannel& channel, float value) {
    return static_cast<uint32_t>(RoundToInt(static_cast<float>(channel.maxInt) * value)) << channel.shift;
  };
  const Color& color = ctx.fragment.clearColor;
  SwBufferFill(ctx, buffer,
               field(buffer.red, color.r) | field(buffer.green, color.g) | field(buffer.blue, color.b) |
                   field(buffer.alpha, color.a));
}

void ColorBufClearMasked(GLContext& ctx, ColorBuffer& buffer) {
  const RenderAccess access{ctx};
  if (!access) return;
  // Queued drawing has to reach memory before the processor reads and rewrites the same pixels.
  ctx.procs.flush(ctx);
  ctx.procs.waitIdle(ctx);

  // Set before the hook is made, so that the hook finds this buffer as the draw buffer.
  // Destruction runs in reverse, so the hook also ends before the old record returns.
  const ScopedValue target(ctx.buffers.drawBufferRecord, &buffer);
  const SoftwareAccess hook{ctx, {}, SoftwareKind::kDraw};
  const Rect& box = ctx.clipBox;
  const Color color = ctx.fragment.clearColor * buffer.maxFloat;
  if (!ctx.derivedFlags.Has(Derived::kOwnershipTest)) return ColorBufClearByPixel(ctx, buffer, box, color);
  for (const Rect& visible : std::span(ctx.drawable->visibleRects, ctx.drawable->visibleRectCount)) {
    ColorBufClearByPixel(ctx, buffer, box.Intersection(visible), color);
  }
}

void ApplyWriteMask(GLContext& ctx, ColorBuffer& buffer, uint32_t writeMask) {
  buffer.writeMask = writeMask;
  // With only red writable in a 5-6-5 pixel, `writeMask` is 0xF800 and `keepMask` 0x07FF. Bits
  // outside the channels are in neither mask, so unused ones do not force the slow clear.
  buffer.keepMask = AllChannels(buffer) & ~writeMask;
  buffer.formatCode = FormatOf(buffer);
  buffer.clear = buffer.keepMask == 0 ? ColorBufClearFill : ColorBufClearMasked;
  // Must come last, as the choice of stores reads the masks set above.
  ColorBufPickStores(ctx, buffer);
}

}  // namespace

void ColorBufInit(GLContext& ctx, ColorBuffer& buffer) {
  const VisualRecord& visual = ctx.visual;
  SwBufferInit(buffer);
  buffer.bytesPerPixel = Max((visual.colorBits + 7) / 8, 1);
  buffer.red = ChannelOf(visual.redMask);
  buffer.green = ChannelOf(visual.greenMask);
  buffer.blue = ChannelOf(visual.blueMask);
  buffer.alpha = ChannelOf(visual.alphaMask);

  const auto maximum = [](const ColorChannel& channel) { return static_cast<float>(channel.maxInt); };
  buffer.maxFloat = {maximum(buffer.red), maximum(buffer.green), maximum(buffer.blue),
                     buffer.alpha.maxInt != 0 ? maximum(buffer.alpha) : kColorScale};
  buffer.reciprocalMax = (Float4(1.0f) / Float4(buffer.maxFloat)).ToColor();
  ctx.buffers.colorToBufferFactors = buffer.maxFloat * kInverseColorScale;
  // Maps the highest alpha to the table's last entry: a 4-bit alpha gives 255 / 15 = 17, and 15 *
  // 17 is 255.
  ctx.buffers.alphaTestScale = (kAlphaTestTableSize - 1) / buffer.maxFloat.a;
  ApplyWriteMask(ctx, buffer, AllChannels(buffer));
}

void ColorBufPickProcs(GLContext& ctx, ColorBuffer& buffer) {
  const auto [red, green, blue, alpha] = ctx.fragment.colorMask;
  const uint32_t writeMask = (red ? buffer.red.Mask() : 0) | (green ? buffer.green.Mask() : 0) |
                             (blue ? buffer.blue.Mask() : 0) | (alpha ? buffer.alpha.Mask() : 0);
  // An empty write mask puts all channel bits in `keepMask`, so the stores become no-ops and the
  // masked clear changes no channel.
  ApplyWriteMask(ctx, buffer, ctx.fragment.drawBuffer == GL_NONE ? 0 : writeMask);
}

}  // namespace qm
