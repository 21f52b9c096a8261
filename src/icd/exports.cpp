// The entry points that the system's loader and its OpenGL runtime call.
#include "core/context.h"
#include "core/dispatch/dispatch.h"
#include "icd/binding.h"
#include "icd/icd_context.h"
#include "icd/locks.h"
#include "icd/process.h"
#include "os/win32.h"

// The C linkage keeps C++ name mangling off the exported names, which are looked up by their plain
// spelling.
#define QM_EXPORT extern "C" __attribute__((visibility("default")))

namespace qm {
namespace {

using ContextHandle = ULONG;

bool IsWindowDc(HDC hdc) { return GetObjectType(hdc) == OBJ_DC; }

// The thread keeps its context, but its commands do nothing until the next bind.
const DispatchTable* BindNoContext(GLContext& current) {
  // The built-in context's table holds the stubs already, and other threads are reading it.
  if (&current != process.defaultContext) {
    DispatchResetToStubs();
    // Makes the shortcut in DrvSetContext fail, so that binding the same handle and device context
    // again goes through IcdBindContext instead of returning a table full of stubs.
    current.services.icdContext->tableReset = true;
  }
  return &CtxCurrentDispatchBlock();
}

// While the built-in context is current the answer is null for any name, as it is for a null name.
ExtensionEntry IcdGetProcAddress(const char* name) {
  return &IcdGetCurrentContext() != process.defaultContext && name ? FindExtensionEntry(name) : nullptr;
}

}  // namespace

// Notifications other than these four, and the end of a thread, simply report success.
QM_EXPORT BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) return IcdProcessAttach(instance);
  if (reason == DLL_PROCESS_DETACH) return IcdProcessDetach();
  if (reason == DLL_THREAD_ATTACH) return IcdThreadSetup();
  if (reason == DLL_THREAD_DETACH) IcdThreadCleanup();
  return TRUE;
}

// Accepts versions 0 and 1.
QM_EXPORT BOOL WINAPI DrvValidateVersion(ULONG version) { return version < 2; }

// Only layer 0, the main plane, can have a context. The result is the record's handle, and 0
// stands for failure because handles start at 1.
QM_EXPORT ContextHandle WINAPI DrvCreateLayerContext(HDC hdc, int layerPlane) {
  if (layerPlane != 0) return 0;
  IcdGetCurrentContext();
  const IcdContext* record = IcdCreateContext(hdc);
  return record ? record->handle : 0;
}

QM_EXPORT ContextHandle WINAPI DrvCreateContext(HDC hdc) { return DrvCreateLayerContext(hdc, 0); }

QM_EXPORT const DispatchTable* WINAPI DrvSetContext(HDC hdc, ContextHandle handle, SetProcTable setProcTable) {
  GLContext& current = IcdGetCurrentContext();
  const IcdContext& bound = *current.services.icdContext;
  // Rebinding what is already bound returns early without taking the mutex. The test for 0 is
  // needed because defaultIcdContext also carries handle 0 and would otherwise match a request to
  // unbind.
  if (handle != 0 && bound.handle == handle && bound.hdc == hdc && !bound.tableReset)
    return &current.ops.dispatchBlock(current);

  IcdMutexLock lock;
  // Only window and memory device contexts pass. The check comes before the test for handle 0, so
  // unbinding needs a valid device context too.
  if (!IsWindowDc(hdc) && GetObjectType(hdc) != OBJ_MEMDC) return nullptr;
  if (handle == 0) return BindNoContext(current);
  IcdContext* record = IcdLookupContext(handle);
  return record && IcdBindContext(*record, hdc, setProcTable) ? &CtxCurrentDispatchBlock() : nullptr;
}

// It is the calling thread's context that is released, whichever the handle names.
QM_EXPORT BOOL WINAPI DrvReleaseContext(ContextHandle) {
  IcdMutexLock lock;
  return IcdReleaseCurrentContext();
}

QM_EXPORT BOOL WINAPI DrvDeleteContext(ContextHandle handle) {
  IcdGetCurrentContext();
  IcdMutexLock lock;
  IcdContext* record = IcdLookupContext(handle);
  // A context bound on another thread may be in use there, so the deletion is refused. One bound
  // to the caller is first abandoned, because IcdDestroyContext expects an unbound record. That
  // function takes IcdMutex again, so the mutex has to allow nested locking by one thread.
  if (!record || record->IsBoundElsewhere()) return FALSE;
  if (record->IsBound()) IcdAbandonCurrentContext();
  IcdDestroyContext(*record);
  return TRUE;
}

QM_EXPORT BOOL WINAPI DrvShareLists(ContextHandle sourceHandle, ContextHandle receiverHandle) {
  IcdMutexLock lock;
  const IcdContext* source = IcdLookupContext(sourceHandle);
  const IcdContext* receiver = IcdLookupContext(receiverHandle);
  // The receiver comes first in the call to shareLists, the reverse of the order of the exported
  // parameters. The mutex is held throughout, so neither record can be destroyed through
  // DrvDeleteContext meanwhile.
  return source && receiver && receiver->glContext->ops.shareLists(*receiver->glContext, *source->glContext);
}

QM_EXPORT BOOL WINAPI DrvCopyContext(ContextHandle, ContextHandle, UINT) { return FALSE; }

QM_EXPORT ExtensionEntry WINAPI DrvGetProcAddress(LPCSTR name) { return IcdGetProcAddress(name); }

// The chip has no overlay or underlay planes.

QM_EXPORT BOOL WINAPI DrvDescribeLayerPlane(HDC, int, int, UINT, LAYERPLANEDESCRIPTOR*) { return TRUE; }

QM_EXPORT int WINAPI DrvGetLayerPaletteEntries(HDC hdc, int, int, int, COLORREF*) { return IsWindowDc(hdc); }

QM_EXPORT BOOL WINAPI DrvRealizeLayerPalette(HDC hdc, int, BOOL) { return IsWindowDc(hdc); }

QM_EXPORT int WINAPI DrvSetLayerPaletteEntries(HDC, int, int, int, const COLORREF*) { return 0; }

}  // namespace qm
