/*
 * Brings the state that the software paths work from up to date. ValidateState settles which
 * texture units are in effect, condenses the context into ctx.derivedFlags, and then runs the
 * pickers whose groups are set in ctx.dirtyMask. The steps share that mask: one step can set a
 * group that a later test reads, so their order matters. The mask is empty when the work is done.
 */
#include "core/validate.h"

#include "core/context.h"
#include "core/texture/texture.h"
#include "geom/array/arrays.h"
#include "geom/light/light.h"
#include "geom/light/material.h"
#include "geom/xform/viewport.h"
#include "hw/validate.h"
#include "soft/buffer/color_buffer.h"
#include "soft/buffer/depth_buffer.h"
#include "soft/buffer/stencil_buffer.h"
#include "soft/fragment/fragment.h"
#include "soft/pixel/pixel.h"
#include "soft/raster/pickers.h"
#include "soft/texture/sampler.h"

namespace qm {
namespace {

// The groups that concern every picker.
constexpr Flags<Dirty> kGenericGroups = Dirty::kTextureObjects | Dirty::kFragment | kDirtyTextureUnits |
                                        Dirty::kPolygonOffset | Dirty::kRenderMode | Dirty::kLogicOp;
// What every stage that colours a fragment depends on.
constexpr Flags<Dirty> kShadingGroups = Dirty::kGeneric | Dirty::kLighting | Dirty::kFog;

Flags<Derived> DeriveFlags(const GLContext& ctx) {
  const Enables& on = ctx.enables;
  const bool lit = on.Has(Enable::kLighting);
  const bool offset = ctx.polygon.offsetFactor != 0 || ctx.polygon.offsetUnits != 0;
  const GLenum drawBuffer = ctx.fragment.drawBuffer;
  Flags<Derived> flags;
  flags.Assign(Derived::kSmoothShading, ctx.shadeModel == GL_SMOOTH);
  // A test whose buffer does not exist counts as off, here and for the stencil, even if the
  // application has enabled it.
  flags.Assign(Derived::kDepthTest, on.Has(Enable::kDepthTest) && ctx.buffers.depth.Exists());
  // In feedback mode unit 0 counts although it has no texture, so this flag does not promise an
  // object to sample.
  flags.Assign(Derived::kTexture, ctx.texture.unitsInEffectCount > 0);
  flags.Assign(Derived::kPolygonStipple, on.Has(Enable::kPolygonStipple));
  flags.Assign(Derived::kStencilTest, on.Has(Enable::kStencilTest) && ctx.buffers.stencil.Exists());
  // At two bytes a pixel the enable decides; at three or four the flag stays off.
  flags.Assign(Derived::kDither, on.Has(Enable::kDither) && ctx.buffers.front.bytesPerPixel < 3);
  flags.Assign(Derived::kLogicOp, on.Has(Enable::kColorLogicOp));
  // The logic op takes the place of blending, so these two flags are never set together.
  flags.Assign(Derived::kBlend, on.Has(Enable::kBlend) && !on.Has(Enable::kColorLogicOp));
  flags.Assign(Derived::kAlphaTest, on.Has(Enable::kAlphaTest));
  flags.Assign(Derived::kTwoSided, lit && ctx.lighting.model.twoSided);
  flags.Assign(Derived::kColorMask, ctx.fragment.MasksSomeChannel(ctx.visual.alphaBits > 0));
  flags.Assign(Derived::kFog, on.Has(Enable::kFog));
  flags.Assign(Derived::kLineStipple, on.Has(Enable::kLineStipple));
  flags.Assign(Derived::kCullFace, on.Has(Enable::kCullFace));
  flags.Assign(Derived::kPolygonOffsetPoint, offset && on.Has(Enable::kPolygonOffsetPoint));
  flags.Assign(Derived::kPolygonOffsetLine, offset && on.Has(Enable::kPolygonOffsetLine));
  flags.Assign(Derived::kPolygonOffsetFill, offset && on.Has(Enable::kPolygonOffsetFill));
  flags.Assign(Derived::kSeparateSpecular, lit && ctx.lighting.model.colorControl == GL_SEPARATE_SPECULAR_COLOR_EXT);
  flags.Assign(Derived::kOwnershipTest, drawBuffer == GL_FRONT || drawBuffer == GL_FRONT_AND_BACK);
  return flags;
}

// Runs as a whole once one of its groups is dirty. Only the alpha test table is held back here
// until kFragment itself is dirty.
void PickFragmentPipeline(GLContext& ctx) {
  ColorBufPickProcs(ctx, ctx.buffers.front);
  if (ctx.visual.doubleBuffer) ColorBufPickProcs(ctx, ctx.buffers.back);
  StencilBufValidate(ctx);
  FragPickStoreProcs(ctx);
  LightValidate(ctx);
  LightChooseColorMaterialProc(ctx);
  ValidateTextureProcs(ctx);
  BlendPickProcs(ctx);
  PixPickBitmapRenderer(ctx);
  if (ctx.dirtyMask.Has(Dirty::kFragment)) SwBuildAlphaTestTable(ctx);
  XformUpdateClipRect(ctx);
}

}  // namespace

void ValidateState(GLContext& ctx) {
  Flags<Dirty>& dirty = ctx.dirtyMask;  // the pickers may add to it
  if (dirty.Any(kGenericGroups)) dirty.Set(Dirty::kGeneric);
  // Must come before DeriveFlags, which reads unitsInEffectCount. It can also add groups: when the
  // set of units changes it sets kStipple and kDepth, so both of those steps run below although
  // the application touched neither.
  if (dirty.Any(Dirty::kGeneric | Dirty::kLighting)) ValidateTextureUnits(ctx);
  // Worked out afresh whatever is dirty, because the flags draw on many groups.
  ctx.derivedFlags = DeriveFlags(ctx);

  HwPickBufferProcs(ctx);
  if (dirty.Any(kShadingGroups | Dirty::kUnitsInEffect | Dirty::kColorMask)) PickFragmentPipeline(ctx);
  if (dirty.Has(Dirty::kStipple)) SwPackStipple(ctx);
  if (dirty.Has(Dirty::kDepth)) ValidatePickDepthCompare(ctx);
  if (dirty.Any(kShadingGroups | Dirty::kPolygon | Dirty::kDepth)) {
    ValidatePickSpanProcs(ctx);
    ValidatePickTriangleProc(ctx);
  }
  if (dirty.Any(kShadingGroups | Dirty::kPoint)) ValidatePickPointProc(ctx);
  if (dirty.Any(kShadingGroups | Dirty::kLine)) ValidatePickLineProc(ctx);
  if (dirty.Any(kShadingGroups | Dirty::kPixel)) ValidatePixelTransfer(ctx);
  if (dirty.Any(Dirty::kGeneric | Dirty::kLighting)) ArrMarkAllDirty(ctx);
  dirty = {};
}

void ValidateAllState(GLContext& ctx) {
  ctx.dirtyMask = Dirty::kAll;
  ValidateState(ctx);
}

}  // namespace qm
