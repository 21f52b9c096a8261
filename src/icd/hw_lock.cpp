/*
 * Takes and drops the two lock bits in the shared page by spinning with Sleep(0). HwLock takes
 * both and counts nesting. When it, HwLockOrWait or HwLockAfterDrawableCheck returns false, the
 * caller still holds the surface bit and must release it.
 */
#include "icd/hw_lock.h"

#include "icd/access.h"
#include "icd/recovery.h"
#include "icd/surface_update.h"
#include "os/win32.h"

namespace qm {

void HwLockSecondary(GLContext& ctx) {
  if (ctx.access.excluding) return;
  while (TestAndSet(ctx.device.lockPage->lockBits, kSurfaceLockBit)) Sleep(0);
}

void HwUnlockSecondary(GLContext& ctx) {
  if (!ctx.access.excluding) AtomicClear(ctx.device.lockPage->lockBits, kSurfaceLockBit);
}

bool HwLock(GLContext& ctx) {
  if (ctx.access.lockNesting++ > 0) return true;
  SharedLockPage& page = *ctx.device.lockPage;
  while (!CompareExchange(page.lockBits, 0, kBothLockBits)) Sleep(0);

  if (AtomicLoad(page.owner) != ctx.device.ownerId) {
    // Another owner's state is in the chip. Only the hardware bit is dropped, and the nesting
    // returns to 0 so that HwUnlock reports false.
    AtomicClear(page.lockBits, kHardwareLockBit);
    ctx.access.lockNesting = 0;
    return false;
  }
  if (ctx.hw.shadow.IsDirty(RegColorBufferAddress))
    HwUpdateSurface(ctx);
  else
    HwApplyOrigin(ctx);
  return true;
}

bool HwLockOrWait(GLContext& ctx) {
  if (AtomicLoad(ctx.device.lockPage->busy) == 0) return HwLock(ctx);
  HwLockSecondary(ctx);
  return false;
}

bool HwLockAfterDrawableCheck(GLContext& ctx) {
  if (HwWindowIsUnmoved(ctx)) return HwLockOrWait(ctx);
  HwLockSecondary(ctx);
  return false;
}

bool HwUnlock(GLContext& ctx) {
  if (HwChipIsShared(ctx)) ctx.procs.flush(ctx);
  if (ctx.access.lockNesting == 0) return false;
  if (--ctx.access.lockNesting == 0) AtomicClear(ctx.device.lockPage->lockBits, kHardwareLockBit);
  return true;
}

void HwLockSetOwner(GLContext& ctx) { AtomicStore(ctx.device.lockPage->owner, ctx.device.ownerId); }

void HwClearStaleLock(GLContext& ctx) {
  SharedLockPage& page = *ctx.device.lockPage;
  if (HwStateWasLost(ctx) || AtomicLoad(page.owner) == ctx.device.ownerId) AtomicClear(page.lockBits, kBothLockBits);
}

ChipExclusion::ChipExclusion(GLContext& ctx)
    : ctx_(ctx), taken_(ctx.device.lockPage && !ctx.access.held && !ctx.access.excluding) {
  if (!taken_) return;
  // The bit must be taken before `excluding` is set, since HwLockSecondary returns at once when it
  // is. The destructor reverses the order for the same reason.
  HwLockSecondary(ctx);
  ctx.access.excluding = true;
}

ChipExclusion::~ChipExclusion() {
  if (!taken_) return;
  ctx_.access.excluding = false;
  HwUnlockSecondary(ctx_);
}

}  // namespace qm
