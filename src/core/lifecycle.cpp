/*
 * Sets up and tears down the device-independent state of a context in three steps: allocation,
 * default values and release. Allocation stops at the first component that fails, so the release
 * also has to cope with components that were never initialized.
 */
#include "core/lifecycle.h"

#include "core/command.h"
#include "core/texture/texture.h"
#include "dlist/lists.h"
#include "geom/eval/eval_map.h"
#include "geom/light/light.h"
#include "geom/pipeline/batch.h"
#include "geom/raster_pos.h"
#include "geom/xform/matrix_stack.h"
#include "soft/pixel/pixel.h"

namespace qm {

bool CtxInitGeneric(GLContext& ctx) { return TexStateInit(ctx) && ListStateInit(ctx) && VtxAllocBatchBuffers(ctx); }

// All other defaults are the initial values of the state records.
void CtxSetDefaults(GLContext& ctx) {
  ctx.stencil.valueMask = ctx.stencil.writeMask = ctx.visual.StencilMax();
  ctx.fragment.drawBuffer = ctx.fragment.requestedDrawBuffer = ctx.visual.doubleBuffer ? GL_BACK : GL_FRONT;
  ctx.polygonStipple.fill(UINT8_MAX);
  SwPackStipple(ctx);
  XformInitMatrixStacks(ctx);
  LightInitDefaults(ctx);
  RasterPosInitDefaults(ctx);
  EvalInitDefaults(ctx);
  PixStateInit(ctx);
  // Nothing has been derived yet, so the first drawing has to validate every group.
  MarkDirty(ctx, Dirty::kAll);
}

void CtxFreeGeneric(GLContext& ctx) {
  EvalFreeMaps(ctx);
  PixStateFree(ctx);
  ListStateRelease(ctx);
  LightStateFree(ctx);
  TexStateFree(ctx);
}

}  // namespace qm
