// An access has a fast way in and a slow one. While the context still owns the chip and its buffers are mapped, it only
// takes the hardware lock. Otherwise it takes the surface bit, locks the surfaces to learn where they are, claims the
// chip and sends every register.
#include "icd/access.h"

#include "base/scoped_value.h"
#include "hw/register_emit.h"
#include "hw/texture/texture_table.h"
#include "icd/command_buffer.h"
#include "icd/context_procs.h"
#include "icd/drawable_core.h"
#include "icd/hw_lock.h"
#include "icd/name_lists.h"
#include "icd/recovery.h"
#include "icd/surface_update.h"

namespace qm {
namespace {

constexpr int kMaxRestores = 4;

constexpr BufferMask kDepthStencil = BufferBit::kDepth | BufferBit::kStencil;

void UnlockSurfaces(GLContext& ctx) {
  DrawableCore& core = *ctx.drawable;
  const BufferMask locked = ctx.access.lockedSurfaces;
  if (locked.Has(BufferBit::kDepth)) core.depthBuffer.ops.unlock(core.depthBuffer);
  if (locked.Has(BufferBit::kBack)) core.backBuffer.ops.unlock(core.backBuffer);
  if (locked.Has(BufferBit::kFront)) core.frontBuffer.ops.unlock(core.frontBuffer);
  ctx.access.lockedSurfaces = {};
}

LockResult MapBuffer(GLContext& ctx, BufferObject& buffer, SwBuffer& record, BufferBit bit) {
  const LockResult result = buffer.ops.lock(buffer, *ctx.drawable);
  record.base = nullptr;
  if (result != LockResult::kLocked) return result;
  ctx.access.lockedSurfaces.Set(bit);

  if (HwIsCardBuffer(buffer)) {
    const TileWord word = HwTileWordOfAddress(ctx, buffer.address);
    buffer.address2 = ctx.device.heapBase + word.Offset();
    buffer.pitch = static_cast<int32_t>(word.Pitch());
  }
  record.base = buffer.address;
  record.frameBuffer = buffer.address2;
  record.strideBytes = buffer.pitch;
  return result;
}

// The front buffer is always tried, but only those who use it fail with it: the window may be off the display.
LockResult MapBuffers(GLContext& ctx, BufferMask wanted) {
  DrawableCore& core = *ctx.drawable;
  BufferState& records = ctx.buffers;
  LockResult result = MapBuffer(ctx, core.frontBuffer, records.front, BufferBit::kFront);
  records.front.bounds = core.onDisplay;
  if (result == LockResult::kFailed && !wanted.Has(BufferBit::kFront)) result = LockResult::kLocked;

  if (result == LockResult::kLocked && wanted.Has(BufferBit::kBack) && core.backBuffer.ops.lock)
    result = MapBuffer(ctx, core.backBuffer, records.back, BufferBit::kBack);
  if (result == LockResult::kLocked && wanted.Any(kDepthStencil) && core.depthBuffer.ops.lock)
    result = MapBuffer(ctx, core.depthBuffer, records.depth, BufferBit::kDepth);

  if (result != LockResult::kLocked) UnlockSurfaces(ctx);
  return result;
}

bool HardwareIsUsable(GLContext& ctx) {
  return HardwareBoundFlag() && !ctx.capabilities.Has(Capability::kBadDepth) && CtxDisplayNotPaletted(ctx);
}

// Is entered with the surface bit, and keeps it only on success. The bit is dropped for every recovery, because
// a bind on another thread waits for it with IcdMutex in hand.
bool MapWithRecovery(GLContext& ctx, BufferMask wanted) {
  AccessState& access = ctx.access;
  access.mappedBuffers = {};
  if (HwStateWasLost(ctx)) access.refreshPending = true;

  for (int restores = 0;; ++restores) {
    if (!access.recoveryBlocked && HwBuffersAreStale(ctx)) {
      HwUnlockSecondary(ctx);
      if (!HwRefreshBuffers(ctx)) return false;
      HwLockSecondary(ctx);
    }
    const LockResult result = HardwareIsUsable(ctx) ? MapBuffers(ctx, wanted) : LockResult::kFailed;
    if (result == LockResult::kLocked) return true;

    HwUnlockSecondary(ctx);
    if (result == LockResult::kFailed || access.recoveryBlocked || restores == kMaxRestores ||
        IcdSpecialWindowPresent())
      return false;
    HwRestoreLostSurfaces(ctx);
    HwLockSecondary(ctx);
  }
}

[[gnu::noinline]] bool BeginSlowly(GLContext& ctx, BufferMask wanted) {
  if (!MapWithRecovery(ctx, wanted)) return false;
  AccessState& access = ctx.access;
  access.held = true;
  access.mappedBuffers = wanted | access.lockedSurfaces;
  if (wanted.Any(kDepthStencil)) access.mappedBuffers.Set(kDepthStencil);
  HwLockSetOwner(ctx);
  HwUpdateSurface(ctx);
  HwEmitAllRegisters(ctx);
  return true;
}

// The slow way in maps the buffers of `alsoMap` too.
bool Begin(GLContext& ctx, BufferMask needed, BufferMask alsoMap) {
  AccessState& access = ctx.access;
  if (!ctx.drawable) return false;

  const bool mapped = access.mappedBuffers && access.mappedBuffers.Has(needed);
  if (!mapped || HwBuffersAreStale(ctx) || access.excluding) {
    if (needed.Has(BufferBit::kFront) && !ctx.capabilities.Has(Capability::kFlipMode)) HwWindowIsUnmoved(ctx);
    HwLockSecondary(ctx);
    return BeginSlowly(ctx, needed | alsoMap);
  }

  if (HwChipIsShared(ctx)) HwShadowMarkAllDirty(ctx);
  if (!access.lock(ctx)) return BeginSlowly(ctx, needed | alsoMap);
  access.held = true;
  if (ctx.hw.shadow.AnyDirty()) HwEmitDirtyRegisters(ctx);
  return true;
}

// Another context has evicted textures, so the stages may name memory that is no longer theirs.
[[gnu::noinline]] void ReloadTextureStages(GLContext& ctx) {
  const BeginMode beginMode = ctx.beginMode;
  ctx.dirtyMask.Set(kDirtyTextureUnits);
  if (beginMode == BeginMode::kNeedValidate) return;

  ++ctx.access.nesting;
  ctx.procs.validate(ctx);
  --ctx.access.nesting;
  ctx.beginMode = beginMode;
  if (ctx.hw.shadow.AnyDirty()) HwEmitDirtyRegisters(ctx);
}

bool BeginRender(GLContext& ctx) {
  if (!Begin(ctx, ctx.access.drawMask, BufferBit::kBack | BufferBit::kDepth)) return false;
  if (!ctx.access.recoveryBlocked && TexBlocksWereFreed(ctx) && ctx.texture.unitsInEffectCount != 0) [[unlikely]]
    ReloadTextureStages(ctx);
  return true;
}

void End(GLContext& ctx) {
  HwRestoreOrigin(ctx);
  if (!HwUnlock(ctx)) UnlockSurfaces(ctx);
  if (CommandBuffer& commands = ctx.device.commands; commands.discarding) [[unlikely]] {
    commands.write = commands.start;
    commands.discarding = false;
  }
  ctx.access.held = false;
  HwUnlockSecondary(ctx);
}

template <class... Mask>
bool HwBeginAccessDisabled(GLContext& ctx, Mask...) {
  ctx.device.driverRecord->backAddress = 0;
  return false;
}

}  // namespace

bool HwBeginRenderAccess(GLContext& ctx) {
  if (!BeginRender(ctx)) return false;
  // A validation on the way in may have handed the drawing to software.
  if (ctx.hw.softwareFallback) HwFlushAndWait(ctx);
  return true;
}

bool HwBeginRenderAccessSync(GLContext& ctx) {
  const bool begun = BeginRender(ctx);
  HwFlushAndWait(ctx);
  return begun;
}

bool HwEndRenderAccess(GLContext& ctx) {
  End(ctx);
  return true;
}

bool HwBeginPixelAccess(GLContext& ctx, BufferMask mask) {
  if (!Begin(ctx, mask, {})) return false;
  HwFlushAndWait(ctx);
  return true;
}

bool HwEndPixelAccess(GLContext& ctx, BufferMask) { return HwEndRenderAccess(ctx); }

void HwDisableAccess(GLContext& ctx) {
  ctx.access.beginRender = HwBeginAccessDisabled;
  ctx.access.beginPixel = HwBeginAccessDisabled;
}

bool DevBeginDeviceAccess(GLContext& ctx) {
  AccessState& access = ctx.access;
  if (access.nesting == 0) {
    if (!ctx.drawable) return false;
    const ScopedValue blocked{access.recoveryBlocked, true};
    if (!access.beginRender(ctx)) return false;
  }
  ++access.nesting;
  return true;
}

void DevEndDeviceAccess(GLContext& ctx) {
  if (--ctx.access.nesting == 0) ctx.access.endRender(ctx);
}

}  // namespace qm
