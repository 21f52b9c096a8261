/*
 * Turns vertices into the rasterizer's coordinates and buffer units, opens the draw buffers for
 * software drawing, and lends a vertex fogged colours. SwDrawAccess and SwDrawBox look at the same
 * depth and stencil flags, so the box is cut to the depth buffer's reach just when that buffer is
 * asked for. The access has to be taken first and outlive the use of the box.
 */
#include "soft/raster/setup.h"

#include <cmath>

#include "core/context.h"
#include "geom/fog_blend.h"
#include "icd/drawable_core.h"

namespace qm {

std::optional<SwVertex> SwPrepareVertex(const GLContext& ctx, const Vertex& vertex, const Vertex& colorSource) {
  constexpr float kFarthest = 0x1p22f;
  const Vec4& window = vertex.window;
  // Written as a negation so that a NaN, which fails every comparison, is refused as well.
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
    // All four lanes carry the factor window.w, so it cancels when Project divides by the q lane.
    out.values.tex[sampler.unit] = Float4(coord.x, coord.y, coord.w, 0) * window.w;
  }
  return out;
}

SoftwareAccess SwDrawAccess(GLContext& ctx) {
  BufferMask buffers;
  buffers.Assign(BufferBit::kDepth, ctx.derivedFlags.Has(Derived::kDepthTest));
  buffers.Assign(BufferBit::kStencil, ctx.derivedFlags.Has(Derived::kStencilTest));
  return {ctx, buffers, SoftwareKind::kDraw};
}

Rect SwDrawBox(const GLContext& ctx) {
  const Rect& box = ctx.clipBox;
  const bool needsDepthWords = ctx.derivedFlags.Any(Derived::kDepthTest | Derived::kStencilTest);
  return needsDepthWords ? box.Intersection(ctx.buffers.depth.Reach()) : box;
}

// Members are initialized in declaration order, so the copies are taken before the vertex's
// pointers are turned to them.
FoggedColor::FoggedColor(const GLContext& ctx, Vertex& vertex)
    : fogged_(*vertex.color),
      foggedSpecular_(*vertex.specular),
      inUse_(vertex.color, &fogged_),
      specularInUse_(vertex.specular, &foggedSpecular_) {
  FogBlendColor(ctx, fogged_, fogged_, vertex.fog);
  const float alpha = foggedSpecular_.a;
  foggedSpecular_ = foggedSpecular_ * vertex.fog;
  foggedSpecular_.a = alpha;
}

}  // namespace qm
