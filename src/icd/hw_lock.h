// The two bits of the lock page, which arbitrate the chip and the frame buffer between all their clients. The hardware
// bit is only ever taken together with the surface bit. Waiting has no limit.
#pragma once

#include "core/context.h"
#include "os/cpu.h"
#include "wire/lock_page.h"

namespace qm {

// The surface bit alone.
void HwLockSecondary(GLContext& ctx);
void HwUnlockSecondary(GLContext& ctx);

// Undoes one HwLock, but leaves the surface bit. False when only that bit was held.
bool HwUnlock(GLContext& ctx);

// Claims the chip's registers, which the caller then has to load.
void HwLockSetOwner(GLContext& ctx);

// At process detach: drops the bits that a context of a thread that is gone may still hold.
void HwClearStaleLock(GLContext& ctx);

// While others use the chip, its registers cannot be trusted from one access to the next.
inline bool HwChipIsShared(const GLContext& ctx) {
  const SharedLockPage& page = *ctx.device.lockPage;
  return AtomicLoad(page.contextCount) > 1 || AtomicLoad(page.busy) != 0;
}

inline bool HwStateWasLost(const GLContext& ctx) { return AtomicLoad(ctx.device.lockPage->owner) == kOwnerLost; }

}  // namespace qm
