// A message arrives on the window's thread, and mostly concerns only the context that this thread has bound there.
// Contexts of other threads catch up at their next access.
#include "icd/window_proc.h"

#include "core/context.h"
#include "icd/command_buffer.h"
#include "icd/device.h"
#include "icd/display_change.h"
#include "icd/drawable.h"
#include "icd/hook_window.h"
#include "icd/icd_context.h"
#include "icd/locks.h"
#include "icd/name_lists.h"
#include "icd/revalidate.h"

namespace qm {
namespace {

using enum Capability;

constexpr char kClassWithoutHookWindow[] = "ctkLibWClass";
constexpr char kClassThatPaintsWithoutFocus[] = "Quake 2";
// Windows uses the low four bits of a system command itself, so they must be masked off before
// comparing.
constexpr WPARAM kSystemCommandMask = 0xFFF0;

WNDPROC WindowProc(HWND window) { return reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWLP_WNDPROC)); }

void SetWindowProc(HWND window, WNDPROC procedure) {
  SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure));
}

// When the device gives no answer, the flag keeps its value.
void RefreshHardwareBoundFlag(IcdContext& record) {
  if (const auto active = kDevice.queryHwActive(*record.glContext, record.hdc)) SetHardwareBoundFlag(*active);
}

// Before a full-screen window gives up its video memory.
void ParkHardware(GLContext& ctx) {
  // The chip has to be idle first, so that no queued work still uses the textures while they are
  // saved.
  kDevice.waitIdle(ctx);
  kDevice.saveTextures(ctx);
}

// A drawable that no context uses has nothing to release here.
void OnDestroy(Drawable& drawable) {
  if (drawable.useCount == 0) return;
  drawable.windowDestroyed = true;
  ++drawable.core.generation;
  SurfReleaseDestroyedWindow(drawable);
}

void OnSetFocus(IcdContext& own) {
  GLContext& ctx = *own.glContext;
  SetHardwareBoundFlag(true);
  IcdSetDrawableFlags(own, kFocusLost, false);
  // A full-screen drawable is attached again even if the context still counts as bound, because
  // losing the focus may have parked its hardware.
  if (!kDevice.getBindStatus(ctx) || own.drawable->flags.Has(kFullScreen)) kDevice.attachDrawable(ctx);
}

void OnKillFocus(IcdContext& own) {
  IcdSetDrawableFlags(own, kFocusLost, true);
  RefreshHardwareBoundFlag(own);
  const Capabilities flags = own.drawable->flags;
  // Full-screen windows that flip are left alone here; OnPositionChanging parks those.
  if (flags.Has(kFullScreen) && !flags.Has(kFlipMode)) ParkHardware(*own.glContext);
}

void OnPositionChanging(IcdContext& own) {
  if (HardwareBoundFlag()) kDevice.flushIfFrontBuffer(*own.glContext);
  if (own.drawable->flags.Has(kFlipMode | kFullScreen)) ParkHardware(*own.glContext);
}

void OnPositionChanged(Drawable& drawable, IcdContext* own, const WINDOWPOS* position) {
  // This reaches contexts of every thread that last drew to this window. They are only marked
  // here, and the walk starts after the default record.
  for (IcdContext* record = defaultIcdContext.next; record; record = record->next)
    if (record->lastWindow == drawable.hwnd) record->needsResize = true;
  if (!own) return;

  // The flag is raised first so that the resize below can run. Afterwards the device's own answer
  // replaces it, and a context that is not bound forces it to false.
  if (position && (position->cx > 0 || position->cy > 0)) SetHardwareBoundFlag(true);
  if (HardwareBoundFlag() && !drawable.BuffersGone()) IcdResizeDrawable(*own);
  RefreshHardwareBoundFlag(*own);
  if (!kDevice.getBindStatus(*own->glContext)) SetHardwareBoundFlag(false);
}

// A repaint of the frame is the sign that the desktop is back from a screen saver or another full-screen program.
void OnNonClientPaint(Drawable& drawable, IcdContext* own) {
  // An ordinary repaint of a window whose hardware is still bound needs no recovery.
  if (!drawable.flags.Any(kFullScreen | kScreenSaverOff) && HardwareBoundFlag()) return;
  if (drawable.flags.Has(kFocusLost) && IcdWindowClassIs(drawable.hwnd, kClassThatPaintsWithoutFocus)) return;
  SetHardwareBoundFlag(!own || kDevice.getBindStatus(*own->glContext));
  if (!own || !HardwareBoundFlag()) return;

  IcdSetDrawableFlags(*own, kScreenSaverOff, false);
  if (drawable.BuffersGone()) return;
  // No real size equals zero, so the old size cannot be mistaken for the current one in the resize
  // that follows.
  drawable.core.coreWidth = drawable.core.coreHeight = 0;
  IcdResizeDrawable(*own);
  SurfRevalidateDrawable(drawable);
  // The primary surface's address is fetched only after revalidation, and the context is attached
  // last, when buffers and base address are current.
  kDevice.setSurfaceBase(*own->glContext, SurfGetPrimaryPointer());
  kDevice.attachDrawable(*own->glContext);
}

void OnSystemCommand(IcdContext& own, WPARAM command) {
  const Capabilities flags = own.drawable->flags;
  if (flags.Any(kFlipMode | kFullScreen) && !flags.Has(kSpecialWindow)) return;
  // A command of 0xF142 masks to 0xF140, which is SC_SCREENSAVE.
  if ((command & kSystemCommandMask) != SC_SCREENSAVE || !IcdSpecialWindowPresent()) return;
  IcdSetDrawableFlags(own, kScreenSaverOff, true);
  SetHardwareBoundFlag(false);
}

void OnPowerBroadcast(Drawable& drawable, IcdContext* own, WPARAM event) {
  // Suspend lowers the hardware flag and sets kSuspended; resume does the reverse. While
  // kSuspended is set, HandleMessage drops most other messages.
  if (own && (event == PBT_APMSUSPEND || event == PBT_APMRESUMESUSPEND)) {
    SetHardwareBoundFlag(event == PBT_APMRESUMESUSPEND);
    IcdSetDrawableFlags(*own, kSuspended, event == PBT_APMSUSPEND);
  } else if (event == PBT_APMRESUMESUSPEND && drawable.useCount == 0 && drawable.flags.Has(kSuspended)) {
    // The context that saw the suspend has been released since.
    SetHardwareBoundFlag(true);
    drawable.flags.Clear(kSuspended);
  }
}

// The order of the three groups matters. Power messages must get through while the drawable is
// suspended, or the resume could never clear kSuspended. Position and display changes concern the
// drawable even without a context of this thread, and the last group needs one.
void HandleMessage(Drawable& drawable, UINT message, WPARAM wParam, LPARAM lParam) {
  IcdContext* own = IcdFindOwnContext(drawable.hwnd);
  switch (message) {
    case WM_DESTROY: return OnDestroy(drawable);
    case WM_NCPAINT: return OnNonClientPaint(drawable, own);
    case WM_POWERBROADCAST: return OnPowerBroadcast(drawable, own, wParam);
    case WM_TIMER:
      if (own) RefreshHardwareBoundFlag(*own);
      return;
  }

  if (drawable.flags.Has(kSuspended)) return;
  switch (message) {
    case WM_WINDOWPOSCHANGED: return OnPositionChanged(drawable, own, reinterpret_cast<const WINDOWPOS*>(lParam));
    case WM_DISPLAYCHANGE:
      // The message carries the new width and height in the halves of lParam and the colour depth
      // in wParam.
      return IcdHandleDisplayChange(drawable, {LOWORD(lParam), HIWORD(lParam), static_cast<int32_t>(wParam)});
  }

  if (!own) return;
  switch (message) {
    case WM_SETFOCUS: return OnSetFocus(*own);
    case WM_KILLFOCUS: return OnKillFocus(*own);
    case WM_WINDOWPOSCHANGING: return OnPositionChanging(*own);
    case WM_SYSCOMMAND: return OnSystemCommand(*own, wParam);
  }
}

}  // namespace

void IcdSubclassWindow(Drawable& drawable) {
  // A second pass would save IcdSubclassWndProc as the window's own procedure, and forwarding
  // would then call itself without end.
  if (drawable.savedWndProc) return;
  drawable.savedWndProc = WindowProc(drawable.hwnd);
  if (drawable.savedWndProc) SetWindowProc(drawable.hwnd, IcdSubclassWndProc);
  if (!IcdWindowClassIs(drawable.hwnd, kClassWithoutHookWindow)) IcdCreateHookWindow();
}

void IcdUnsubclassWindow(Drawable& drawable) {
  if (!drawable.savedWndProc) return;
  // A listed application's window gets the system's default procedure in place of the one that was
  // saved.
  if (IcdApplicationIsListed())
    IcdInstallDefaultWindowProc(drawable.hwnd);
  else
    SetWindowProc(drawable.hwnd, drawable.savedWndProc);
  // Null marks the window as not subclassed, so that it can be subclassed again.
  drawable.savedWndProc = nullptr;
}

void IcdInstallDefaultWindowProc(HWND window) {
  if (window && WindowProc(window) != DefWindowProcA) SetWindowProc(window, DefWindowProcA);
}

LRESULT CALLBACK IcdSubclassWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WNDPROC ownProcedure = nullptr;
  {
    IcdMutexLock lock;
    Drawable* drawable = IcdFindDrawable(nullptr, window);
    if (!drawable) return 0;
    // Copied before the message is handled, because handling WM_DESTROY may release the drawable.
    ownProcedure = drawable->savedWndProc;
    HandleMessage(*drawable, message, wParam, lParam);
  }
  // The lock is released by now, since the application's procedure can run for long or send
  // further messages. CallWindowProcA is needed because the saved value may be a handle that only
  // it understands, not a plain function address.
  return ownProcedure ? CallWindowProcA(ownProcedure, window, message, wParam, lParam) : 0;
}

}  // namespace qm
