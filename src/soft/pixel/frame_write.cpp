/*
 * Turns a row of source elements or chain floats into fragments or stencil values. The two pick
 * functions choose an instance of SpanRender, which makes a pen for each row, loads each source
 * pixel into it once and stores it in as many columns as the zoom asks for. ColorPen gathers
 * colours and sends them on in batches, while DepthPen and StencilPen store each column at once.
 * Colour and depth fragments go through the procedure from PixelFragStoreProc, which adds texture
 * and fog if the state calls for them.
 */
#include "soft/pixel/frame_write.h"

#include <algorithm>
#include <bit>
#include <utility>

#include "base/rounding.h"
#include "geom/fog_blend.h"
#include "soft/buffer/stencil_buffer.h"
#include "soft/float4.h"
#include "soft/fragment/fragment.h"
#include "soft/pixel/buffer_units.h"
#include "soft/pixel/color_layout.h"
#include "soft/pixel/lookup_tables.h"
#include "soft/texture/sampler.h"

namespace qm {
namespace {

// Textures and fogs a fragment as the raster position says.
void SpanStoreFragmentTextured(GLContext& ctx, ColorBuffer& buffer, const Fragment& fragment) {
  const Vertex& raster = ctx.rasterPos.vertex;
  // The caller's fragment is const, so the colour is changed in a copy. Texture comes before fog,
  // and both use the raster position's values, which are the same for the whole image.
  Fragment copy = fragment;
  if (ctx.derivedFlags.Has(Derived::kTexture)) SwTextureAtVertex(ctx, copy.color, raster);
  if (ctx.enables.Has(Enable::kFog)) FogBlendVertex(ctx, copy.color, raster.eyeDistance);
  ctx.procs.fragStore(ctx, buffer, copy);
}

FragStoreProc PixelFragStoreProc(const GLContext& ctx) {
  return ctx.pixel.texturedFragments ? SpanStoreFragmentTextured : ctx.procs.fragStore;
}

Float4 LoadFloatRgba(const PixelSpan&, const void* row, int32_t pixel) {
  return Float4(static_cast<const Color*>(row)[pixel]);
}

// A colour index is laid out as an intensity is: one byte that feeds all four tables.
template <GLenum kFormat>
Float4 LoadBytes(const PixelSpan& span, const void* row, int32_t pixel) {
  static constexpr ColorLayout kLayout = ColorLayoutOf(kFormat);
  const uint8_t* const group = static_cast<const uint8_t*>(row) + pixel * kLayout.components;
  const auto lookUp = [&](int channel) {
    const int component = kLayout.componentOf[channel];
    // A component that the format lacks reads the table's entry for 255, as alpha does for GL_RGB.
    return span.byteToFloatTables->channels[channel][component == ColorLayout::kAbsent ? UINT8_MAX : group[component]];
  };
  return {lookUp(kChannelRed), lookUp(kChannelGreen), lookUp(kChannelBlue), lookUp(kChannelAlpha)};
}

// A pen takes up one source pixel with Load, and puts it down in any number of consecutive columns with Store.
// This one gathers its columns, so that those which need no test or texture reach the colour buffer together.
template <auto kLoad>
class ColorPen {
 public:
  ColorPen(GLContext& ctx, const PixelSpan& span, int32_t y) : ctx_(ctx), span_(span), y_(y) {}
  // Stores what is left of the row when SpanRender ends, so the context and the span must outlive
  // the pen.
  ~ColorPen() { Flush(); }

  void Load(const void* row, int32_t pixel) { color_ = kLoad(span_, row, pixel); }
  void Store(int32_t x) {
    gathered_[count_++] = color_;
    lastX_ = x;
    // Flushing as soon as the array is full leaves room for the next column.
    if (count_ == kCapacity) Flush();
  }

 private:
  static constexpr int32_t kCapacity = 128;

  void Flush() {
    // The count can be 0 here, for example in the destructor after exactly 128 columns, so
    // storeRow has to accept an empty row.
    const int32_t count = std::exchange(count_, 0);
    const bool mirrored = span_.columns.step < 0;
    // Four columns that end at 9 start at 6. In a mirrored row x falls, so the last column is
    // already the leftmost, and the colours are reversed to run from left to right.
    const int32_t left = mirrored ? lastX_ : lastX_ + 1 - count;
    if (mirrored) std::reverse(gathered_, gathered_ + count);

    ColorBuffer& buffer = *ctx_.buffers.drawBufferRecord;
    const FragStoreProc store = PixelFragStoreProc(ctx_);
    // If the fragment procedure is the buffer's own storePixel, nothing else has to see the single
    // fragments and the batch goes out in one call. Otherwise each fragment carries the span's
    // depth.
    if (store == buffer.storePixel) return buffer.storeRow(ctx_, buffer, left, y_, gathered_, count);
    for (int32_t i = 0; i < count; ++i) store(ctx_, buffer, {left + i, y_, span_.depthValue, gathered_[i].ToColor()});
  }

  GLContext& ctx_;
  const PixelSpan& span_;
  const int32_t y_;
  int32_t lastX_ = 0;
  int32_t count_ = 0;
  Float4 color_{};
  Float4 gathered_[kCapacity];
};

template <GLenum kFormat>
using BytePen = ColorPen<LoadBytes<kFormat>>;

// Floats run from 0 to 1, and integers are fragment depths as they stand.
template <class Element>
class DepthPen {
 public:
  // The row and the raster colour stay the same for the pen's life; only x and z change.
  DepthPen(GLContext& ctx, const PixelSpan&, int32_t y)
      : ctx_(ctx), store_(PixelFragStoreProc(ctx)), fragment_{.y = y, .color = RasterColor(ctx)} {}

  void Load(const void* row, int32_t pixel) {
    const Element depth = static_cast<const Element*>(row)[pixel];
    // The product is formed in double because a float cannot hold 0xFFFFFFFF and would round it up
    // to 2^32, which does not fit z. The depth must already lie in [0, 1].
    if constexpr (std::is_floating_point_v<Element>)
      fragment_.z = static_cast<uint32_t>(TruncToInt64(double{depth} * ctx_.buffers.depth.fullScaleZ));
    else
      fragment_.z = depth;
  }
  void Store(int32_t x) {
    fragment_.x = x;
    store_(ctx_, *ctx_.buffers.drawBufferRecord, fragment_);
  }

 private:
  GLContext& ctx_;
  const FragStoreProc store_;
  Fragment fragment_;
};

// Stencil values pass no test. The write mask, which has no more bits than the buffer, cuts them to size.
template <class Element>
class StencilPen {
 public:
  StencilPen(GLContext& ctx, const PixelSpan&, int32_t y) : ctx_(ctx), y_(y) {}

  void Load(const void* row, int32_t pixel) {
    const Element element = static_cast<const Element*>(row)[pixel];
    // Going through a signed 64-bit integer makes negative values wrap, so -1.0 becomes
    // 0xFFFFFFFF; converting them directly to unsigned would be undefined.
    if constexpr (std::is_floating_point_v<Element>)
      value_ = static_cast<uint32_t>(TruncToInt64(element));
    else
      value_ = element;
  }
  void Store(int32_t x) { StencilBufStore(ctx_, x, y_, value_); }

 private:
  GLContext& ctx_;
  const int32_t y_;
  uint32_t value_ = 0;
};

template <class Pen, bool kZoom>
void SpanRender(GLContext& ctx, const PixelSpan& span, const void* row, int32_t y) {
  Pen pen(ctx, span, y);
  int32_t x = span.columns.first;
  for (int32_t pixel = 0; pixel < span.width; ++pixel) {
    pen.Load(row, pixel);
    // Runs of 2, 0 and 1 from column 10 put the first pixel in 10 and 11, skip the second and put
    // the third in 12. Without zoom the run is a constant 1.
    for (int32_t run = kZoom ? span.zoomRuns[pixel] : 1; run > 0; --run, x += span.columns.step) pen.Store(x);
  }
}

template <class Pen>
SpanWriter WriterOf(bool zoom) {
  return zoom ? SpanRender<Pen, true> : SpanRender<Pen, false>;
}

}  // namespace

SpanWriter SpanPickFloatWriter(GLenum format, bool zoom) {
  switch (format) {
    case GL_DEPTH_COMPONENT: return WriterOf<DepthPen<float>>(zoom);
    case GL_STENCIL_INDEX: return WriterOf<StencilPen<float>>(zoom);
    default: return WriterOf<ColorPen<LoadFloatRgba>>(zoom);
  }
}

SpanWriter SpanPickDirectWriter(GLContext& ctx, PixelSpan& span, bool transfer) {
  const bool zoom = span.columns.Magnifies();
  const GLenum type = span.src.type;
  // Colours and indices pass through lookup tables and ignore `transfer`. Stencil and depth
  // elements are stored unchanged, so a transfer rules them out.
  switch (span.src.format) {
    case GL_RGB:
    case GL_RGBA:
      if (type != GL_UNSIGNED_BYTE) return nullptr;
      span.byteToFloatTables = &PixColorTables(ctx);
      return span.src.format == GL_RGB ? WriterOf<BytePen<GL_RGB>>(zoom) : WriterOf<BytePen<GL_RGBA>>(zoom);
    case GL_COLOR_INDEX:
      if (type != GL_UNSIGNED_BYTE) return nullptr;
      span.byteToFloatTables = &PixIndexTables(ctx);
      return WriterOf<BytePen<GL_INTENSITY>>(zoom);
    case GL_STENCIL_INDEX:
      if (transfer) return nullptr;
      if (type == GL_UNSIGNED_BYTE) return WriterOf<StencilPen<uint8_t>>(zoom);
      return type == GL_UNSIGNED_SHORT ? WriterOf<StencilPen<uint16_t>>(zoom) : nullptr;
    case GL_DEPTH_COMPONENT:
      // The mask test passes for a solid run of low bits such as 0x00FFFFFF, and fails for
      // 0xFFFFFF00.
      if (transfer || type != GL_UNSIGNED_INT || !std::has_single_bit(ctx.buffers.depth.depthMask + 1)) return nullptr;
      return WriterOf<DepthPen<uint32_t>>(zoom);
    default: return nullptr;
  }
}

}  // namespace qm
