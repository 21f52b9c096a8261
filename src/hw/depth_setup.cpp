#include "hw/depth_setup.h"

#include "core/context.h"
#include "soft/buffer/depth_buffer.h"
#include "soft/buffer/stencil_buffer.h"

namespace qm {

void DepthBufInitHw(GLContext& ctx) {
  if (ctx.visual.depthBits == 16) DepthBuf16Init(ctx);
  if (ctx.visual.depthBits != 32) return;

  DepthBuf32Init(ctx);
  const bool layout24 =
      ctx.visual.stencilBits == 0 && ctx.capabilities.Has(Capability::kFlipMode | Capability::kDepth24);
  ctx.hw.shadow.Store(kDepthLayout24, layout24);
  if (layout24) {
    // That layout gives up the lowest bit, so a step of depth is twice as large.
    ctx.buffers.depth.depthMask &= ~1u;
    ctx.buffers.depth.offsetUnitScale *= 2;
  }
}

void StencilBufInitHw(GLContext& ctx) { StencilBufInit(ctx); }

}  // namespace qm
