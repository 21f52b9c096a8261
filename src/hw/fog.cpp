/*
 * Weighs the fog mode, the depth range, the projection and the context's capabilities. The choice
 * goes both into the register shadow and to VtxSetVertexFog, so that chip and pipeline agree on
 * where the fog factor comes from.
 */
#include "hw/fog.h"

#include "core/context.h"
#include "geom/pipeline/batch.h"

namespace qm {
namespace {

bool UsesTableFog(const GLContext& ctx) {
  const FogState& fog = ctx.fog;
  const bool linear = fog.mode == GL_LINEAR;
  const double depthSpan = ctx.viewport.depthFar - ctx.viewport.depthNear;

  // The table knows only depth, and lies at the far end of it.
  if (fog.coordinateSource != GL_FRAGMENT_DEPTH_EXT || depthSpan <= 0 || (linear && fog.start >= fog.end)) return false;
  if (ctx.capabilities.Has(Capability::kTableFog)) return true;
  if (ctx.capabilities.Has(Capability::kVertexFog)) return false;
  if (linear && ctx.matrices.projection.Top().isOrtho) return false;
  if (fog.mode == GL_EXP && ctx.visual.colorBits == 32) return false;
  // The table is computed for window depths from 0 to 1, so a depth range of 0.25 to 0.75, with
  // its span of 0.5, gets vertex fog here.
  return depthSpan == 1;
}

}  // namespace

void HwValidateFog(GLContext& ctx) {
  RegisterShadow& shadow = ctx.hw.shadow;
  if (!ctx.enables.Has(Enable::kFog)) {
    shadow.Set(kFogEnable, false);
    shadow.Set(kVertexFogEnable, false);
    return VtxSetVertexFog(ctx, false);
  }
  if (ctx.hw.softwareFallback) return VtxSetVertexFog(ctx, true);

  const bool table = UsesTableFog(ctx);
  const auto [red, green, blue] = ctx.fog.colorBytes;
  VtxSetVertexFog(ctx, !table);
  shadow.Store(kFogEnable, true);
  shadow.Store(kVertexFogEnable, !table);
  shadow.Store(kFogColor, ArgbWord(0, red, green, blue));
  shadow.Mark(RegFogControl);
  // The table is only marked here. HwEmitDirtyRegisters has it built when it comes to send it.
  if (table && !HwFogTableIsCurrent(ctx)) shadow.Mark(RegFogTable);
}

}  // namespace qm
