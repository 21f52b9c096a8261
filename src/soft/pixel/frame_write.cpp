#include "soft/pixel/frame_write.h"

#include <bit>

#include "base/rounding.h"
#include "geom/fog_blend.h"
#include "soft/buffer/stencil_buffer.h"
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
  Fragment copy = fragment;
  if (ctx.derivedFlags.Has(Derived::kTexture)) SwTextureAtVertex(ctx, copy.color, raster);
  if (ctx.enables.Has(Enable::kFog)) FogBlendVertex(ctx, copy.color, raster.eyeDistance);
  ctx.procs.fragStore(ctx, buffer, copy);
}

// A pen takes up one source pixel with Load and puts it down in any number of columns with Store.
class FragmentPen {
 public:
  FragmentPen(GLContext& ctx, const PixelSpan& span, int32_t y)
      : fragment_{.y = y, .z = span.depthValue, .color = RasterColor(ctx)},
        ctx_(ctx),
        span_(span),
        store_(ctx.pixel.texturedFragments ? SpanStoreFragmentTextured : ctx.procs.fragStore) {}

  void Store(int32_t x) {
    fragment_.x = x;
    store_(ctx_, *ctx_.buffers.drawBufferRecord, fragment_);
  }

 protected:
  Fragment fragment_;
  GLContext& ctx_;
  const PixelSpan& span_;

 private:
  const FragStoreProc store_;
};

struct FloatRgbaPen : FragmentPen {
  using FragmentPen::FragmentPen;
  void Load(const void* row, int32_t pixel) { fragment_.color = static_cast<const Color*>(row)[pixel]; }
};

// A colour index is laid out as an intensity is: one byte that feeds all four tables.
template <GLenum kFormat>
struct BytePen : FragmentPen {
  using FragmentPen::FragmentPen;
  void Load(const void* row, int32_t pixel) {
    static constexpr ColorLayout kLayout = ColorLayoutOf(kFormat);
    const uint8_t* const group = static_cast<const uint8_t*>(row) + pixel * kLayout.components;
    Unrolled<kChannelCount>([&]<int kChannel> {
      constexpr int kComponent = kLayout.componentOf[kChannel];
      const auto& table = span_.byteToFloatTables->channels[kChannel];
      if constexpr (kComponent == ColorLayout::kAbsent)
        fragment_.color[kChannel] = table.back();
      else
        fragment_.color[kChannel] = table[group[kComponent]];
    });
  }
};

struct FloatDepthPen : FragmentPen {
  using FragmentPen::FragmentPen;
  void Load(const void* row, int32_t pixel) {
    const double depth = static_cast<const float*>(row)[pixel];
    fragment_.z = static_cast<uint32_t>(TruncToInt64(depth * ctx_.buffers.depth.fullScaleZ));
  }
};

struct Depth32Pen : FragmentPen {
  using FragmentPen::FragmentPen;
  void Load(const void* row, int32_t pixel) { fragment_.z = static_cast<const uint32_t*>(row)[pixel]; }
};

// Stencil values pass no test. The write mask, which has no more bits than the buffer, cuts them to size.
template <class Element>
class StencilPen {
 public:
  StencilPen(GLContext& ctx, const PixelSpan&, int32_t y) : ctx_(ctx), y_(y) {}

  void Load(const void* row, int32_t pixel) {
    const Element element = static_cast<const Element*>(row)[pixel];
    if constexpr (std::is_floating_point_v<Element>)
      value_ = TruncToInt(element);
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
    case GL_DEPTH_COMPONENT: return WriterOf<FloatDepthPen>(zoom);
    case GL_STENCIL_INDEX: return WriterOf<StencilPen<float>>(zoom);
    default: return WriterOf<FloatRgbaPen>(zoom);
  }
}

SpanWriter SpanPickDirectWriter(GLContext& ctx, PixelSpan& span, bool transfer) {
  const bool zoom = span.columns.Magnifies();
  const GLenum type = span.src.type;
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
      if (transfer || type != GL_UNSIGNED_INT || !std::has_single_bit(ctx.buffers.depth.depthMask + 1)) return nullptr;
      return WriterOf<Depth32Pen>(zoom);
    default: return nullptr;
  }
}

}  // namespace qm
