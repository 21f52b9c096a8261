/*
 * Creates a context in zeroed, aligned memory, attaches it to the hardware, and tears it down
 * again. Creation with an ICD record runs generic set-up first, then the lock page, hardware
 * context and command buffer; any failure goes through UndoCreation, which also destroys the
 * hardware context. Drawable-dependent set-up is not done here.
 */
#include "icd/context_life.h"

#include <new>

#include "core/context.h"
#include "core/lifecycle.h"
#include "hw/register_emit.h"
#include "icd/command_buffer.h"
#include "icd/escape.h"
#include "icd/feature_flags.h"
#include "icd/icd_context.h"

namespace qm {
namespace {

GLContext* AllocateContext(const OsServices& services) {
  // The spare alignof bytes allow the context to be moved up to its alignment. The raw block is
  // remembered, because that is what has to be freed.
  void* block = services.calloc(1, sizeof(GLContext) + alignof(GLContext));
  if (!block) return nullptr;
  auto* ctx = new (AlignUp(block, alignof(GLContext))) GLContext();
  ctx->device.allocation = block;
  return ctx;
}

bool AttachHardware(GLContext& ctx) {
  HwShadowDefaults(ctx);
  if (!EscAcquireLockPage(ctx) || !EscCreateHwContext(ctx) || !EscAllocCommandBuffer(ctx)) return false;
  HwFlushOtherContexts(ctx);
  return true;
}

void UndoCreation(GLContext& ctx) {
  const HDC hdc = ctx.services.icdContext->hdc;
  // Copied first, because CtxDestroy frees the context while the hardware handle is still needed.
  const DeviceState device = ctx.device;
  CtxDestroy(ctx);
  if (device.hasHwContext) EscDestroyHwContext(hdc, device.hwContext);
}

}  // namespace

GLContext* CtxCreate(const OsServices& services, const VisualRecord& visual) {
  GLContext* ctx = AllocateContext(services);
  if (!ctx) return nullptr;
  ctx->services = services;
  ctx->ops = kContextOps;
  ctx->visual = visual;
  ctx->capabilities = DetectFeatureFlags().Without(kDrawableCapabilities | Capability::kFastClear);

  if (services.icdContext && !(CtxInitGeneric(*ctx) && AttachHardware(*ctx))) {
    UndoCreation(*ctx);
    return nullptr;
  }
  SetHardwareBoundFlag(true);
  ctx->device.bindStatus = true;
  return ctx;
}

bool CtxDestroy(GLContext& ctx) {
  // Freeing the textures still needs the command buffer and the lock page.
  if (ctx.services.icdContext) CtxFreeGeneric(ctx);
  EscReleaseLockPage(ctx);
  EscReleaseSharedInfo(ctx);

  void* block = ctx.device.allocation;
  // Both the block and the free function are read out before the destructor ends the context that
  // holds them.
  const auto free = ctx.services.free;
  ctx.~GLContext();
  free(block);
  return true;
}

}  // namespace qm
