/*
 * Wraps a Win32 mutex and two critical sections in plain functions, the form that ScopedLock takes
 * as template arguments. IcdCreateLocks must succeed before the others are called, and no thread
 * may still use a lock when IcdDestroyLocks runs.
 */
#include "icd/locks.h"

#include "os/win32.h"

namespace qm {
namespace {

HANDLE icdMutex;
CRITICAL_SECTION primarySection;
CRITICAL_SECTION cmdSection;

}  // namespace

bool IcdCreateLocks() {
  icdMutex = CreateMutexA(nullptr, FALSE, nullptr);
  // The mutex comes first because it is the one step checked: a failure here leaves nothing to
  // undo.
  if (!icdMutex) return false;
  InitializeCriticalSection(&primarySection);
  InitializeCriticalSection(&cmdSection);
  return true;
}

void IcdDestroyLocks() {
  DeleteCriticalSection(&cmdSection);
  DeleteCriticalSection(&primarySection);
  CloseHandle(icdMutex);
  icdMutex = nullptr;
}

void IcdLock() { WaitForSingleObject(icdMutex, INFINITE); }
void IcdUnlock() { ReleaseMutex(icdMutex); }

void IcdEnterPrimarySection() { EnterCriticalSection(&primarySection); }
void IcdLeavePrimarySection() { LeaveCriticalSection(&primarySection); }

void IcdEnterCmdSection() { EnterCriticalSection(&cmdSection); }
void IcdLeaveCmdSection() { LeaveCriticalSection(&cmdSection); }

}  // namespace qm
