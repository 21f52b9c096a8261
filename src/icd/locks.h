// The process-wide locks. They are taken in this order: IcdMutex, the hardware lock, the primary-surface section,
// the command section. All three here are recursive.
#pragma once

namespace qm {

[[nodiscard]] bool IcdCreateLocks();
void IcdDestroyLocks();

// IcdMutex: the context and drawable lists, the exports, window messages and buffer regions.
void IcdLock();
void IcdUnlock();

// Held while the primary surface is locked, blitted to or replaced.
void IcdEnterPrimarySection();
void IcdLeavePrimarySection();

// Held around the submission of a command buffer, and around any look at one from outside an access bracket.
void IcdEnterCmdSection();
void IcdLeaveCmdSection();

template <void (&kEnter)(), void (&kLeave)()>
class [[nodiscard]] ScopedLock {
 public:
  ScopedLock() { kEnter(); }
  ~ScopedLock() { kLeave(); }
  ScopedLock(const ScopedLock&) = delete;
  ScopedLock& operator=(const ScopedLock&) = delete;
};

using IcdMutexLock = ScopedLock<IcdLock, IcdUnlock>;
using PrimarySectionLock = ScopedLock<IcdEnterPrimarySection, IcdLeavePrimarySection>;
using CmdSectionLock = ScopedLock<IcdEnterCmdSection, IcdLeaveCmdSection>;

}  // namespace qm
