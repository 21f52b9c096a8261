/*
 * Brings the driver up and down with its process and threads. Attach builds the locks, the thread
 * slots and the default context in that order, then sets up the calling thread; detach undoes them
 * and also serves as the cleanup for a late attach failure. The thread's current context lives in
 * a slot of its own, apart from the two slots kept in `process`.
 */
#include "icd/process.h"

#include <utility>

#include "core/context.h"
#include "core/dispatch/dispatch.h"
#include "icd/command_buffer.h"
#include "icd/device.h"
#include "icd/direct_draw.h"
#include "icd/drawable.h"
#include "icd/feature_flags.h"
#include "icd/hook_window.h"
#include "icd/hw_lock.h"
#include "icd/icd_context.h"
#include "icd/locks.h"
#include "icd/name_lists.h"
#include "icd/os_services.h"
#include "icd/window_proc.h"
#include "os/thread_block.h"

namespace qm {

constinit Process process;

namespace {

bool ReadOsVersion() {
  OSVERSIONINFOA info{};
  info.dwOSVersionInfoSize = sizeof info;
  if (!GetVersionExA(&info)) return false;
  process.os = {info.dwPlatformId, info.dwMajorVersion, info.dwMinorVersion};
  return info.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS || info.dwPlatformId == VER_PLATFORM_WIN32_NT;
}

// When the process ends, its other threads have been stopped wherever they were.
void ClearStaleLocks() {
  // The walk starts after the default record, which heads the list.
  for (IcdContext* record = defaultIcdContext.next; record; record = record->next) HwClearStaleLock(*record->glContext);
}

// Contexts that the application has not deleted are not freed.
void IcdDestroyAllContexts() {
  // Clearing the head record drops the whole list, along with its pointer to the default context.
  defaultIcdContext = {};

  GLContext& defaultContext = *process.defaultContext;
  process.defaultContext = nullptr;
  defaultContext.services.icdContext = nullptr;
  defaultContext.ops.destroy(defaultContext);
}

bool AllocateThreadSlots() {
  for (DWORD& slot : process.threadSlots) {
    slot = TlsAlloc();
    // A failed slot now holds TLS_OUT_OF_INDEXES, as do those not yet reached, so FreeThreadSlots
    // can skip them.
    if (slot == TLS_OUT_OF_INDEXES) return false;
  }
  return true;
}

void FreeThreadSlots() {
  for (DWORD& slot : process.threadSlots) {
    // The exchange marks the slot as free, so a second call does not release an index that may
    // belong to someone else by then.
    if (slot != TLS_OUT_OF_INDEXES) TlsFree(std::exchange(slot, TLS_OUT_OF_INDEXES));
  }
}

}  // namespace

bool IcdProcessAttach(HINSTANCE instance) {
  process.instance = instance;
  if (!ReadOsVersion()) return false;
  DetectFeatureFlags();
  if (!IcdCreateLocks()) return false;
  if (!AllocateThreadSlots()) {
    FreeThreadSlots();
    IcdDestroyLocks();
    return false;
  }

  // The default context is created with a null record, and is tied to defaultIcdContext only once
  // it exists.
  process.defaultContext = kDevice.createContext(IcdServicesFor(nullptr), VisualRecord{});
  if (!process.defaultContext) {
    FreeThreadSlots();
    IcdDestroyLocks();
    return false;
  }
  process.defaultContext->services.icdContext = &defaultIcdContext;
  defaultIcdContext.glContext = process.defaultContext;

  // This needs the default context, which it makes current on the thread. A failure is acted on
  // only below, where the full detach can clean up.
  const bool threadReady = IcdThreadSetup();
  DispatchResetToStubs();
  if (threadReady && kDevice.processAttach()) return true;
  IcdProcessDetach();
  return false;
}

bool IcdProcessDetach() {
  // A null default context means that attach did not get that far or that detach has already run,
  // so a repeated call is harmless.
  if (!process.defaultContext) return true;
  IcdDestroyHookWindow();
  if (!kDevice.processDetach()) return false;

  // Fetched before the cleanup, because it may set the thread up and allocate a block, which the
  // cleanup then frees.
  GLContext& current = IcdGetCurrentContext();
  IcdThreadCleanup();
  {
    IcdMutexLock lock;
    ClearStaleLocks();  // the eviction waits for the lock
    if (&current != process.defaultContext) {
      HwFlushAndWait(current);
      kDevice.evictTextures(current);
    }
    IcdDestroyAllDrawables();
  }
  // The scope above has released IcdMutex by now, as it must before IcdDestroyLocks closes the
  // handle.
  IcdDestroyAllContexts();
  SurfReleaseAll();
  IcdDestroyLocks();
  FreeThreadSlots();
  // The context that this slot named may be gone, so the pointer is not left behind.
  WriteContextSlot(nullptr);
  return true;
}

bool IcdThreadSetup() {
  TlsSetValue(process.threadSlots[0], nullptr);
  WriteContextSlot(process.defaultContext);
  void* const threadBlock = GlobalAlloc(GMEM_ZEROINIT, 4);
  return threadBlock && TlsSetValue(process.threadSlots[1], threadBlock);
}

void IcdThreadCleanup() {
  // The slots may have been given back already, and then there is no block to look for.
  if (process.threadSlots[1] != TLS_OUT_OF_INDEXES) {
    if (TlsGetValue(process.threadSlots[0])) TlsSetValue(process.threadSlots[0], nullptr);
    void* const threadBlock = TlsGetValue(process.threadSlots[1]);
    TlsSetValue(process.threadSlots[1], nullptr);
    if (threadBlock) GlobalFree(threadBlock);
  }
  if (IcdApplicationIsListed()) IcdInstallDefaultWindowProc(GetForegroundWindow());
}

GLContext& IcdGetCurrentContext() {
  if (!ReadContextSlot()) static_cast<void>(IcdThreadSetup());
  return *static_cast<GLContext*>(ReadContextSlot());
}

void IcdSetCurrentContext(GLContext& ctx) { WriteContextSlot(&ctx); }

// Version 5.1 counts as kWindows2000 and 4.10 as kLegacy; the platform id plays no part.
void IcdSetOsGeneration(GLContext& ctx) {
  ctx.device.osGeneration = process.os.AtLeast(5, 0) ? OsGeneration::kWindows2000 : OsGeneration::kLegacy;
}

}  // namespace qm
