// The list of drawables, and the set-up and release of their buffers.
#include "icd/drawable.h"

#include "icd/buffer_kinds.h"
#include "icd/command_buffer.h"
#include "icd/device.h"
#include "icd/icd_context.h"
#include "icd/locks.h"
#include "icd/memory.h"
#include "icd/name_lists.h"
#include "icd/swap_hints.h"
#include "icd/visible_rects.h"
#include "icd/window_proc.h"

namespace qm {
namespace {

// Copied into every drawable's core, which reaches the window layer through these pointers.
constexpr DrawableCallbacks kCallbacks{
    .allocate = IcdAlloc,
    .allocateArray = IcdCalloc,
    .reallocate = IcdRealloc,
    .free = IcdFree,
    .addClipRect = SurfAddClipRect,
    .setBounds = SurfSetBounds,
    .checkMoved = SurfCheckMoved,
};

Drawable* firstDrawable;

// Walks the links instead of the records, so the head needs no special case. The drawable must be
// on the list, because the loop has no other end. Callers hold IcdMutex.
void IcdDestroyDrawable(Drawable& drawable, uint32_t hwContext) {
  Drawable** link = &firstDrawable;
  while (*link != &drawable) link = &(*link)->next;
  *link = drawable.next;

  IcdUnsubclassWindow(drawable);
  kDevice.destroyRegionList(drawable.core);
  if (drawable.core.destroyNotify) drawable.core.destroyNotify(drawable.core);
  // Null when SurfReleaseDestroyedWindow has released the buffers already; they must not be
  // released twice.
  if (drawable.releaseBuffers) drawable.releaseBuffers(drawable, hwContext);
  IcdFree(drawable.swapRects);
  IcdDelete(&drawable);
}

bool SetUpBuffers(Drawable& drawable, VisualRecord& visual) {
  if (!drawable.hwnd) return kDevice.setupMemoryBuffers(drawable, visual);
  kDevice.createRegionList(drawable.core);
  return kDevice.setupWindowBuffers(drawable, visual);
}

Drawable* IcdCreateDrawable(HDC hdc, HWND window, VisualRecord& visual) {
  Drawable* drawable = IcdNew<Drawable>();
  if (!drawable) return nullptr;
  // Linked in before anything can fail, because the failure path below uses IcdDestroyDrawable,
  // which looks for the record in the list. The release procedure is likewise set before the
  // buffers, so that a half-finished set-up is undone.
  drawable->next = firstDrawable;
  firstDrawable = drawable;

  const HWND parent = window ? GetParent(window) : nullptr;
  drawable->hdc = hdc;
  drawable->hwnd = window;
  // Goes up one level only: for a window C inside B inside A, this is B.
  drawable->topWindow = parent ? parent : window;
  drawable->flags.Assign(Capability::kSpecialWindow, IcdIsSpecialWindow(window) || IcdIsSpecialWindow(parent));
  drawable->releaseBuffers = kDevice.releaseBuffers;
  drawable->core.callbacks = kCallbacks;
  drawable->core.self = drawable;
  // Setting up the buffers reads it already: a refused lock of the primary surface gives the surface up only for a
  // single-buffered window.
  drawable->core.visual.doubleBuffer = visual.doubleBuffer;

  if (!SurfCreateSwapHints(*drawable) || !SetUpBuffers(*drawable, visual)) {
    IcdDestroyDrawable(*drawable, 0);
    return nullptr;
  }
  // Copied only now, because the set-up may have corrected the depth bits.
  drawable->core.visual = visual;
  drawable->core.visual.isBitmap = !window;
  return drawable;
}

void SetUpAccumBuffer(DrawableCore& core, const VisualRecord& visual) {
  if (!visual.hasAccum) return;
  // One element holds all four channels, so four channels of 16 bits make 64 bits.
  BufInitSystem(core.accumBuffer,
                visual.accumRedBits + visual.accumGreenBits + visual.accumBlueBits + visual.accumAlphaBits);
}

// A buffer in video memory that makes do with system memory when there is none.
void SetUpCardBuffer(BufferObject& buffer, void (*init)(BufferObject&, int32_t), int32_t bits) {
  buffer.initProc = init;
  buffer.fallbackInit = BufInitSystem;
  init(buffer, bits);
}

}  // namespace

Drawable* IcdFindDrawable(HDC hdc, HWND window) {
  IcdMutexLock lock;
  // A window's drawable is matched by its handle alone, whatever device context is passed. A null
  // device context matches no bitmap.
  for (Drawable* drawable = firstDrawable; drawable; drawable = drawable->next)
    if (drawable->hwnd ? drawable->hwnd == window : hdc && drawable->hdc == hdc) return drawable;
  return nullptr;
}

// Holds the mutex across the search and the creation, so that two threads cannot both create a
// drawable for one window. IcdFindDrawable takes it again, so it must allow re-entry.
Drawable* IcdGetDrawable(HDC hdc, HWND window, VisualRecord& visual) {
  IcdMutexLock lock;
  // The device context is withheld for a window; otherwise a bitmap's drawable with the same one
  // could match.
  Drawable* drawable = IcdFindDrawable(window ? nullptr : hdc, window);
  return drawable ? drawable : IcdCreateDrawable(hdc, window, visual);
}

void IcdReleaseWindow(HWND window, uint32_t hwContext) {
  IcdMutexLock lock;
  Drawable* drawable = IcdFindDrawable(nullptr, window);
  if (drawable && drawable->useCount == 0) IcdDestroyDrawable(*drawable, hwContext);
}

// Ignores use counts, unlike IcdReleaseWindow. Each pass unlinks the head, which ends the loop.
void IcdDestroyAllDrawables() {
  IcdMutexLock lock;
  while (firstDrawable) IcdDestroyDrawable(*firstDrawable, 0);
}

bool SurfSetupWindowBuffers(Drawable& drawable, VisualRecord& visual) {
  DrawableCore& core = drawable.core;
  // Of all the buffers, only a failure of the front one ends the set-up.
  if (!BufInitFront(core.frontBuffer, core, visual.doubleBuffer)) return false;
  core.yInverted = true;

  if (visual.doubleBuffer) SetUpCardBuffer(core.backBuffer, BufInitOffscreen, visual.colorBits);
  SetUpAccumBuffer(core, visual);
  if (visual.hasDepth) {
    SetUpCardBuffer(core.depthBuffer, BufInitDepth, visual.depthBits);
    // Reports the depth that the buffer really got: if 24 bits were asked for and the buffer has
    // 32, the visual then says 32.
    visual.depthBits = core.depthBuffer.bitsPerPixel;
  }
  if (visual.hasStencil) SetUpCardBuffer(core.stencilBuffer, BufInitOffscreen, visual.stencilBits);
  BufInitDib(core.ownershipMask, 1);
  return true;
}

bool SurfSetupMemoryBuffers(Drawable& drawable, VisualRecord& visual) {
  DrawableCore& core = drawable.core;
  // The depth comes from the channels, not from colorBits: 5 + 6 + 5 + 0 gives 16.
  const int32_t colorBits = visual.redBits + visual.greenBits + visual.blueBits + visual.alphaBits;
  if (!BufInitBitmapColor(core.frontBuffer, core, colorBits)) return false;

  SetUpAccumBuffer(core, visual);
  if (visual.hasDepth) BufInitDib(core.depthBuffer, visual.depthBits);
  if (visual.hasStencil) BufInitDib(core.stencilBuffer, visual.stencilBits);
  BufInitDib(core.ownershipMask, 1);
  return true;
}

void SurfReleaseBuffers(Drawable& drawable, uint32_t hwContext) {
  DrawableCore& core = drawable.core;
  for (BufferObject* buffer : {&core.ownershipMask, &core.stencilBuffer, &core.depthBuffer, &core.accumBuffer,
                               &core.backBuffer, &core.frontBuffer}) {
    // A buffer that was never set up has no release procedure, which lets this run after a partial
    // set-up as well.
    if (buffer->ops.release) buffer->ops.release(*buffer, core, hwContext);
    BufRetire(*buffer);
  }
}

// Goes ahead only if the one bound context is the calling thread's own. The chip must finish with
// the buffers before they go. Clearing the procedure pointer makes BuffersGone() true, which keeps
// later geometry updates and the destruction away from them.
void SurfReleaseDestroyedWindow(Drawable& drawable) {
  if (!drawable.windowDestroyed || drawable.BuffersGone() || drawable.useCount != 1) return;
  const IcdContext* own = IcdFindOwnContext(drawable.hwnd);
  if (!own) return;
  HwFlushAndWait(*own->glContext);
  drawable.releaseBuffers(drawable, 0);
  drawable.releaseBuffers = nullptr;
}

}  // namespace qm
