// The window layer's record of each rendering context that the runtime holds a handle to. IcdMutex guards the list.
#pragma once

#include <cstdint>

#include "icd/visual.h"
#include "os/win32.h"

namespace qm {

struct DispatchTable;
struct Drawable;
struct GLContext;

using SetProcTable = void(WINAPI*)(const DispatchTable* table);

inline constexpr DWORD kNoThread = 0xFFFFFFFF;

struct IcdContext {
  IcdContext* prev = nullptr;
  IcdContext* next = nullptr;
  uint32_t handle = 0;
  GLContext* glContext = nullptr;

  int pixelFormat = 0;
  PIXELFORMATDESCRIPTOR pfd{};
  VisualRecord visual{};

  DWORD ownerThread = kNoThread;
  Drawable* drawable = nullptr;  // null while unbound
  HDC hdc = nullptr;             // of the creation, and then of the last bind
  HWND window = nullptr;         // null after a release
  HWND lastWindow = nullptr;     // of the last bind that succeeded; the deletion gives it back
  SetProcTable setProcTable = nullptr;

  bool boundOnce = false;   // the surfaces have been validated for this context in the present display mode
  bool needsResize = true;  // the next bind resizes the drawable
  bool tableReset = false;  // a bind of handle 0 has filled the live table with stubs

  bool IsBound() const { return ownerThread != kNoThread; }
  bool IsBoundToCaller() const { return ownerThread == GetCurrentThreadId(); }
  bool IsBoundElsewhere() const { return IsBound() && !IsBoundToCaller(); }
};

// Heads the list, and stands for the built-in context. It is never bound.
extern constinit IcdContext defaultIcdContext;

// Makes the record and its GL context for the device context's pixel format, and links it. Null on failure.
IcdContext* IcdCreateContext(HDC hdc);

// Destroys an unbound context, gives its window back and frees the record.
void IcdDestroyContext(IcdContext& record);

// Null for handle 0, like any other that names no context.
IcdContext* IcdLookupContext(uint32_t handle);

// The next record after `after`, or the first, whose window this is.
IcdContext* IcdFindContextByWindow(HWND window, IcdContext* after = nullptr);

// The context that the calling thread has bound to the window, if any.
IcdContext* IcdFindOwnContext(HWND window);

VisualRecord IcdVisualFromPfd(const PIXELFORMATDESCRIPTOR& pfd);

// Whether the context is being bound to another window than last time.
bool IcdWindowChanged(const GLContext& ctx);

}  // namespace qm
