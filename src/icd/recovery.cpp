#include "icd/recovery.h"

#include "core/command.h"
#include "core/validate.h"
#include "icd/context_procs.h"
#include "icd/drawable.h"
#include "icd/locks.h"
#include "icd/revalidate.h"
#include "icd/surface_update.h"
#include "soft/buffer/buffer_set.h"

namespace qm {
namespace {

class RecoveryScope {
 public:
  explicit RecoveryScope(GLContext& ctx) : ctx_(ctx), beginMode_(ctx.beginMode) {
    ctx.access.recoveryBlocked = true;
    if (beginMode_ == BeginMode::kInside) ctx.beginMode = BeginMode::kOutside;
  }

  ~RecoveryScope() {
    // A caller that had not validated will do so itself before it draws. All of the state is derived again, so that
    // the pipeline and the generic validation below agree on what sharing contexts changed meanwhile.
    if (beginMode_ != BeginMode::kNeedValidate && ctx_.beginMode == BeginMode::kNeedValidate) {
      ctx_.dirtyMask = Dirty::kAll;
      ctx_.procs.validate(ctx_);
      ValidateAllState(ctx_);
    }
    ctx_.beginMode = beginMode_;
    ctx_.access.recoveryBlocked = false;
  }

  RecoveryScope(const RecoveryScope&) = delete;
  RecoveryScope& operator=(const RecoveryScope&) = delete;

 private:
  GLContext& ctx_;
  const BeginMode beginMode_;
};

// Another context may have resized the buffers, and found more or less video memory than this one did.
void AdoptBuffers(GLContext& ctx) {
  const DrawableCore& core = *ctx.drawable;
  BufferMask onCard = ctx.buffers.validBufferMask | BufferBit::kFront;
  onCard.Assign(BufferBit::kBack, HwIsCardBuffer(core.backBuffer));
  onCard.Assign(BufferBit::kDepth, HwIsCardBuffer(core.depthBuffer));
  onCard.Assign(BufferBit::kStencil, HwIsCardBuffer(core.depthBuffer) && ctx.visual.hasStencil);
  if (onCard != ctx.buffers.validBufferMask) MarkDirty(ctx, Dirty::kDrawBuffer);
  ctx.buffers.validBufferMask = onCard;
  ctx.access.mappedBuffers = {};
  SwBuffersAttach(ctx);
}

}  // namespace

bool HwRefreshBuffers(GLContext& ctx) {
  const RecoveryScope scope{ctx};
  IcdMutexLock lock;
  Drawable& drawable = *ctx.drawable->self;
  SurfReleaseDestroyedWindow(drawable);
  if (drawable.windowDestroyed) return false;
  if (SurfDepthIsStale(drawable, ctx)) {
    drawable.revalidate = true;
    SurfRevalidateDrawable(drawable);
    if (drawable.revalidate) return false;
  }

  AdoptBuffers(ctx);
  if (!CtxRefreshDrawableViewport(ctx)) return false;
  ctx.access.refreshPending = false;
  ctx.access.mappedGeneration = drawable.core.generation;
  return true;
}

void HwRestoreLostSurfaces(GLContext& ctx) {
  const RecoveryScope scope{ctx};
  SurfRevalidateDrawable(*ctx.drawable->self);
}

bool HwWindowIsUnmoved(GLContext& ctx) {
  // Those who cannot follow a move do not draw into the window either.
  if (ctx.access.recoveryBlocked) return true;
  const RecoveryScope scope{ctx};
  return ctx.drawable->callbacks.checkMoved(*ctx.drawable, true);
}

}  // namespace qm
