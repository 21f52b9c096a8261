// Contexts and swaps.
#include <cstddef>
#include <cstring>
#include <mutex>
#include <set>

#include "os/win32.h"
#include "sim/handle.h"
#include "sim/kernel/swap.h"
#include "sim/loader/driver.h"
#include "sim/misuse.h"
#include "sim/runtime/gl.h"
#include "sim/runtime/runtime.h"

namespace sim {
namespace {

// The application's handle for a context is the driver's number for it.
std::mutex contextsLock;
// Contexts created and not yet deleted, kept so that DeleteRemainingContexts can find them.
std::set<HGLRC> contexts;

thread_local HGLRC currentContext = nullptr;
thread_local HDC currentDc = nullptr;

// Each driver call in this file gets its driver here, so the calling thread is attached
// beforehand.
Driver& AttachedDriver() {
  Driver& driver = Driver::Loaded();
  driver.AttachThread();
  return driver;
}

// Serves both as the callback given to SetContext and for the table which that returns. The copy
// stops before glArrayElementEXT, so the extension entries stay as they were until
// LoadExtensionEntries runs.
void GLAPIENTRY LoadCoreEntries(const qm::DispatchTable* table) {
  if (table->count != qm::kCoreSlotCount) ReportMisuse("the dispatch table has the count %u", table->count);
  std::memcpy(static_cast<void*>(&threadTable), table, offsetof(qm::DispatchTable, glArrayElementEXT));
}

template <class Entry>
void LoadExtensionEntry(Entry& entry, const char* name) {
  entry = reinterpret_cast<Entry>(wglGetProcAddress(name));
  if (!entry) ReportFatal("the driver has no entry for %s", name);
}

void LoadExtensionEntries() {
// Core commands expand to nothing here, which leaves one load for each extension command.
#define QM_COMMAND(result, name, parameters)
#define QM_EXTENSION_COMMAND(result, name, parameters) LoadExtensionEntry(threadTable.name, #name);
#include "api/commands.def"
}

void ForgetCurrentContext() {
  threadTable = qm::kNoContextTable;
  currentContext = nullptr;
  currentDc = nullptr;
}

// If the driver refuses, the thread's table and current context stay untouched. Without a current
// context the driver is not asked and this succeeds.
bool ReleaseCurrentContext() {
  if (currentContext && !AttachedDriver().ReleaseContext(NumberOf(currentContext))) return false;
  ForgetCurrentContext();
  return true;
}

}  // namespace

void DeleteRemainingContexts() {
  if (!ReleaseCurrentContext()) {
    // The first glEndList closes a list being compiled, so that glEnd is executed rather than
    // recorded. The second closes a list that could not be ended between glBegin and glEnd.
    // glRenderMode then leaves selection or feedback mode.
    glEndList();
    glEnd();
    glEndList();
    glRenderMode(GL_RENDER);
    if (!ReleaseCurrentContext()) ReportMisuse("the driver will not release the current context");
  }
  // Walks a copy, because wglDeleteContext erases from the set itself.
  for (HGLRC context : std::set(contexts)) wglDeleteContext(context);
}

void ForgetContexts() {
  ForgetCurrentContext();
  contexts.clear();
}

}  // namespace sim

using namespace sim;

HGLRC wglCreateContext(HDC dc) {
  const auto context = HandleOf<HGLRC>(AttachedDriver().CreateContext(dc));
  const std::lock_guard lock(contextsLock);
  if (context) contexts.insert(context);
  return context;
}

bool wglDeleteContext(HGLRC context) {
  if (context == currentContext && !ReleaseCurrentContext()) return false;
  if (!AttachedDriver().DeleteContext(NumberOf(context))) return false;
  const std::lock_guard lock(contextsLock);
  contexts.erase(context);
  return true;
}

bool wglMakeCurrent(HDC dc, HGLRC context) {
  // Naming the same pair again skips the release, but still sets the context and reloads the
  // entries below.
  if ((context != currentContext || dc != currentDc) && !ReleaseCurrentContext()) return false;
  if (!context) return true;
  const qm::DispatchTable* table = AttachedDriver().SetContext(dc, NumberOf(context), LoadCoreEntries);
  if (!table) {
    // For a repeated pair the old context is still current here and is released. Otherwise this
    // just restores the table, which the callback may have filled already.
    ReleaseCurrentContext();
    return false;
  }
  LoadCoreEntries(table);
  LoadExtensionEntries();
  currentContext = context;
  currentDc = dc;
  return true;
}

HGLRC wglGetCurrentContext() { return currentContext; }

bool wglShareLists(HGLRC source, HGLRC receiver) {
  return AttachedDriver().ShareLists(NumberOf(source), NumberOf(receiver));
}

void* wglGetProcAddress(const char* name) { return AttachedDriver().GetProcAddress(name); }

bool SwapBuffers(HDC dc) {
  const HWND window = WindowFromDC(dc);
  if (!window) return false;
  // Drawing must be complete before the window's buffers are swapped.
  glFinish();
  SwapWindow(window);
  return true;
}
