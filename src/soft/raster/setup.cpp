#include "soft/raster/setup.h"

#include <cmath>

#include "core/context.h"
#include "geom/fog_blend.h"
#include "icd/drawable_core.h"
#include "soft/buffer/buffer_set.h"
#include "soft/fragment/fragment.h"

namespace qm {

std::optional<SwVertex> SwPrepareVertex(const GLContext& ctx, const Vertex& vertex, const Vertex& colorSource) {
  constexpr float kFarthest = 0x1p22f;
  const Vec4& window = vertex.window;
  if (!(std::abs(window.x) < kFarthest && std::abs(window.y) < kFarthest)) return std::nullopt;

  SwVertex out{window.x + static_cast<float>(1 - ctx.drawable->drawOriginX),
               window.y + static_cast<float>(1 - ctx.drawable->drawOriginY),
               {}};
  const Float4 toBuffer(ctx.buffers.colorToBufferFactors);
  out.values.z = double{window.z} * ctx.buffers.windowDepthScale;
  out.values.color = Float4(*colorSource.color) * toBuffer;
  if (ctx.derivedFlags.Has(Derived::kSeparateSpecular)) out.values.secondary = Float4(*colorSource.specular) * toBuffer;
  for (const SwSampler& sampler : ctx.raster.samplers) {
    if (!sampler.texture) continue;
    const Vec4& coord = vertex.texCoord[sampler.unit];
    out.values.tex[sampler.unit] = Float4(coord.x, coord.y, coord.w, 0) * window.w;
  }
  return out;
}

SoftwareAccess SwDrawAccess(GLContext& ctx) {
  BufferMask buffers;
  buffers.Assign(BufferBit::kDepth, SwDepthTestOn(ctx));
  buffers.Assign(BufferBit::kStencil, SwStencilTestOn(ctx));
  return {ctx, buffers, SoftwareKind::kDraw};
}

Rect SwDrawBox(const GLContext& ctx) {
  const Rect box = SwClipBox(ctx);
  return SwDepthTestOn(ctx) || SwStencilTestOn(ctx) ? box.Intersection(ctx.buffers.depth.Reach()) : box;
}

FoggedColor::FoggedColor(const GLContext& ctx, Vertex& vertex, const Color& source)
    : vertex_(vertex), original_(vertex.color) {
  FogBlendColor(ctx, fogged_, source, vertex.fog);
  vertex.color = &fogged_;
}

}  // namespace qm
