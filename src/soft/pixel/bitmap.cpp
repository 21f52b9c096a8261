// glBitmap and its three renderers: through the chip as points, straight into a 16-bit buffer, and as fragments.
#include "base/rounding.h"
#include "base/scoped_value.h"
#include "core/command.h"
#include "core/limits.h"
#include "core/memory.h"
#include "core/validate.h"
#include "geom/feedback/feedback.h"
#include "geom/fog_blend.h"
#include "geom/packed_color.h"
#include "geom/pipeline/batch.h"
#include "icd/access.h"
#include "soft/buffer/depth_buffer.h"
#include "soft/fragment/fragment.h"
#include "soft/pixel/buffer_units.h"
#include "soft/pixel/direct16.h"
#include "soft/pixel/elements.h"
#include "soft/pixel/image.h"
#include "soft/pixel/pixel.h"
#include "soft/texture/sampler.h"

namespace qm {
namespace {

size_t RowBytes(const BitmapDesc& bitmap) { return (static_cast<size_t>(bitmap.width) + 7) / 8; }

// The transform leaves a whole raster position a few rounding steps off, often below its pixel. A position this little
// below a pixel still takes it: far less than the steps that window coordinates resolve, more than the rounding
// anywhere on the largest surface.
constexpr float kWholePixelTolerance = 0x1p-10f;
static_assert(kWholePixelTolerance < 1.0f / (1 << kSubpixelBits));

// Calls `draw(x, y)` for each set bit that falls inside the box. A position that is not finite lies outside any box.
template <class Draw>
void ForEachSetBit(const GLContext& ctx, const BitmapDesc& bitmap, const GLubyte* bits, Rect box, Draw draw) {
  const Vec4& raster = ctx.rasterPos.vertex.window;
  const int32_t yStep = ctx.surface.yStep;
  const int64_t left = FloorToInt(raster.x - bitmap.xorig + kWholePixelTolerance);
  // Upward in GL's terms, whichever way the rows run.
  const int64_t firstY = FloorToInt(raster.y - yStep * (bitmap.yorig - kWholePixelTolerance));

  const int64_t firstColumn = Max<int64_t>(box.left - left, 0);
  const int64_t endColumn = Min<int64_t>(box.right - left, bitmap.width);
  const int64_t firstRow = Max<int64_t>(yStep > 0 ? box.top - firstY : firstY - (box.bottom - 1), 0);
  const int64_t endRow = Min<int64_t>(yStep > 0 ? box.bottom - firstY : firstY - (box.top - 1), bitmap.height);

  for (int64_t row = firstRow; row < endRow; ++row) {
    const GLubyte* const rowBits = bits + row * RowBytes(bitmap);
    for (int64_t column = firstColumn; column < endColumn; ++column) {
      if (rowBits[column / 8] & BitMask(column, false))
        draw(static_cast<int32_t>(left + column), static_cast<int32_t>(firstY + row * yStep));
    }
  }
}

// The raster colour in buffer units, textured and fogged.
Color BitmapColor(const GLContext& ctx, bool addSecondary) {
  const Vertex& raster = ctx.rasterPos.vertex;
  Color color = RasterColor(ctx);
  if (ctx.derivedFlags.Has(Derived::kTexture)) SwTextureAtVertex(ctx, color, raster);
  if (addSecondary) color = color + Color{1, 1, 1, 0} * *raster.specular * ctx.buffers.colorToBufferFactors;
  for (int channel = 0; channel < kChannelCount; ++channel)
    color[channel] = Clamp(color[channel], 0.0f, ChannelMaxima(ctx)[channel]);
  if (ctx.enables.Has(Enable::kFog)) FogBlendVertex(ctx, color, raster.eyeDistance);
  return color;
}

// Runs `draw` once the chip has finished all earlier drawing and the processor can reach the draw buffers.
template <class Draw>
void DrawInSoftware(GLContext& ctx, Draw draw) {
  if (const RenderAccess access{ctx}) {
    ValidateAllState(ctx);
    ctx.procs.flush(ctx);
    ctx.procs.waitIdle(ctx);
    const SoftwareAccess hook{ctx, ctx.access.drawMask, SoftwareKind::kDraw};
    draw();
  }
}

void PixBitmapRenderFragments(GLContext& ctx, const BitmapDesc& bitmap, const GLubyte* bits) {
  DrawInSoftware(ctx, [&] {
    Fragment fragment{.z = DepthBufFragmentZ(ctx, ctx.rasterPos.vertex.window.z),
                      .color = BitmapColor(ctx, ctx.derivedFlags.Has(Derived::kSeparateSpecular))};
    ForEachSetBit(ctx, bitmap, bits, ctx.clipBox, [&](int32_t x, int32_t y) {
      fragment.x = x;
      fragment.y = y;
      ctx.procs.fragStore(ctx, *ctx.buffers.drawBufferRecord, fragment);
    });
  });
}

bool BitmapFitsDirect16(const GLContext& ctx) {
  return PixCanWriteDirect16(ctx) && !ctx.derivedFlags.Any(Derived::kAlphaTest | Derived::kDither);
}

void PixBitmapRenderDirect16(GLContext& ctx, const BitmapDesc& bitmap, const GLubyte* bits) {
  DrawInSoftware(ctx, [&] {
    // Opening the access can find the window covered or the display changed.
    if (!BitmapFitsDirect16(ctx)) return PixBitmapRenderFragments(ctx, bitmap, bits);
    const ColorBuffer& buffer = *ctx.buffers.drawBufferRecord;
    const Color color = BitmapColor(ctx, false);
    const auto field = [](float value, ColorChannel channel) {
      return static_cast<uint32_t>(TruncToInt(value + 0.5f)) << channel.shift;
    };
    const auto pixel =
        static_cast<uint16_t>(field(color.r, buffer.red) | field(color.g, buffer.green) | field(color.b, buffer.blue));
    ForEachSetBit(ctx, bitmap, bits, PixDirectBox(ctx),
                  [&](int32_t x, int32_t y) { *buffer.Address<uint16_t>(x, y) = pixel; });
  });
}

// The points get no replay for each clip rectangle, and the chip would cull or resize them like any others.
bool BitmapFitsPoints(const GLContext& ctx) {
  return !ctx.hw.softwareFallback && !ctx.hw.clipReplayNeeded && !ctx.enables.Has(Enable::kCullFace) &&
         !ctx.point.attenuationActive;
}

// Makes vertex 0 of the batch the raster position, but for its window x and y.
void LoadRasterVertex(GLContext& ctx) {
  const Vertex& raster = ctx.rasterPos.vertex;
  VertexBatch& batch = ctx.batch;
  VtxOpenBatch(ctx);
  batch.windowCoords[0] = raster.window;
  batch.frontColors[0] = ColorToHardware(*raster.color * kInverseColorScale);

  Color secondary = batch.stageBits.Has(Stage::kSeparateSpecular) ? *raster.specular * kInverseColorScale : Color{};
  secondary.a = batch.stageBits.Has(Stage::kVertexFog) ? FogFactorAt(ctx, raster.eyeDistance) : 1;
  if (batch.frontSpecular) batch.frontSpecular[0] = ColorToHardware(secondary);

  for (uint32_t slot = 0; slot < ctx.texture.unitsInEffectCount; ++slot) {
    const Vec4& coordinates = raster.texCoord[ctx.texture.unitsInEffect[slot]];
    batch.texCoordOut[slot][0] = coordinates.x;
    batch.texCoordOut[slot][1] = coordinates.y;
  }
}

void PixBitmapRenderPoints(GLContext& ctx, const BitmapDesc& bitmap, const GLubyte* bits) {
  const RenderAccess access{ctx};
  if (!access) return;
  if (!BitmapFitsPoints(ctx)) return PixBitmapRenderFragments(ctx, bitmap, bits);

  const ScopedValue pointSize(ctx.point.integerSize, 1);
  LoadRasterVertex(ctx);
  // The last primitive may have left a vertex format with one colour for all vertices.
  const ScopedValue color(ctx.batch.constantColor, ctx.batch.frontColors[0]);
  Vec4& window = ctx.batch.windowCoords[0];
  // On the centre of its pixel, since a point on the corner between pixels covers all four.
  ForEachSetBit(ctx, bitmap, bits, ctx.clipBox, [&](int32_t x, int32_t y) {
    window.x = x + 0.5f - ctx.access.originCorrectionX;
    window.y = y + 0.5f - ctx.access.originCorrectionY;
    DmaEmitPointQuad(ctx, 0);
  });
  VtxInvalidateBatch(ctx);
}

bool IsPackedAlready(const PixelStoreModes& modes, const BitmapDesc& bitmap) {
  return modes.rowLength == 0 && modes.skipRows == 0 && modes.skipPixels == 0 && !modes.lsbFirst &&
         RowBytes(bitmap) % modes.alignment == 0;
}

void PixBitmap(GLContext& ctx, const BitmapDesc& bitmap, const GLubyte* bits, bool packed) {
  if (bitmap.width == 0 || bitmap.height == 0 || !bits) return;
  PixPickBitmapRenderer(ctx);
  if (packed || IsPackedAlready(ctx.pixel.store.unpackModes, bitmap)) return ctx.pixel.bitmapProc(ctx, bitmap, bits);

  const size_t bytes = PixImageSize(bitmap.width, bitmap.height, GL_COLOR_INDEX, GL_BITMAP).value_or(0);
  const OwnedArray<GLubyte> copy = AllocateArray<GLubyte>(ctx, bytes);
  if (!copy) return StateSetError(GL_OUT_OF_MEMORY);
  PixUnpackImage2D(ctx, bitmap.width, bitmap.height, GL_COLOR_INDEX, GL_BITMAP, bits, copy.data());
  ctx.pixel.bitmapProc(ctx, bitmap, copy.data());
}

}  // namespace

// The derived flags are current only under the software fallback, which covers every state that the chip lacks.
void PixPickBitmapRenderer(GLContext& ctx) {
  if (BitmapFitsPoints(ctx))
    ctx.pixel.bitmapProc = PixBitmapRenderPoints;
  else if (ctx.hw.softwareFallback && BitmapFitsDirect16(ctx))
    ctx.pixel.bitmapProc = PixBitmapRenderDirect16;
  else
    ctx.pixel.bitmapProc = PixBitmapRenderFragments;
}

void PixBitmapExec(GLContext& ctx, const BitmapDesc& bitmap, const GLubyte* bits, bool packed) {
  if (!ValidateForCommand(ctx)) return;
  if (bitmap.width < 0 || bitmap.height < 0) return StateSetError(GL_INVALID_VALUE);
  if (!ctx.rasterPos.valid) return;

  Vertex& raster = ctx.rasterPos.vertex;
  if (ctx.renderMode == GL_FEEDBACK) FeedbackBitmapToken(ctx, raster);
  if (ctx.renderMode == GL_RENDER) PixBitmap(ctx, bitmap, bits, packed);
  raster.window.x += bitmap.xmove;
  raster.window.y += ctx.surface.yStep * bitmap.ymove;
}

void GLAPIENTRY glBitmap(GLsizei width, GLsizei height, GLfloat xorig, GLfloat yorig, GLfloat xmove, GLfloat ymove,
                         const GLubyte* bitmap) {
  PixBitmapExec(CurrentContext(), {width, height, xorig, yorig, xmove, ymove}, bitmap, false);
}

}  // namespace qm
