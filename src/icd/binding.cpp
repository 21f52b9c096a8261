#include "icd/binding.h"

#include "base/scoped_value.h"
#include "core/context.h"
#include "icd/device.h"
#include "icd/direct_draw.h"
#include "icd/drawable.h"
#include "icd/process.h"
#include "icd/revalidate.h"
#include "icd/window_proc.h"

namespace qm {
namespace {

// The drawable behind the device context, provided that the context can draw to it.
Drawable* FindUsableDrawable(IcdContext& record, HDC hdc) {
  const bool isMemory = GetObjectType(hdc) == OBJ_MEMDC;
  const HWND window = isMemory ? nullptr : WindowFromDC(hdc);
  if (isMemory ? !GetCurrentObject(hdc, OBJ_BITMAP) : !window) return nullptr;

  // Tested first, so that a drawable never gets the buffers of another format than its own.
  if (GetPixelFormat(hdc) != record.pixelFormat) return nullptr;

  Drawable* drawable = IcdGetDrawable(hdc, window, record.visual);
  if (!drawable || drawable->windowDestroyed) return nullptr;
  return drawable->core.frontBuffer.kind == BufferKind::kPrimary ? drawable : nullptr;
}

// A refusal by the kernel driver does not fail the bind; drawing is dropped until it accepts.
void IcdAttachDrawable(IcdContext& record, Drawable& drawable, HDC hdc) {
  ++drawable.useCount;
  drawable.icdContext = &record;
  record.drawable = &drawable;
  record.window = drawable.hwnd;
  record.hdc = hdc;
  kDevice.attachDrawable(*record.glContext);
}

void DetachDrawable(IcdContext& record) {
  Drawable& drawable = *record.drawable;
  record.drawable = nullptr;
  record.window = nullptr;
  record.ownerThread = kNoThread;
  IcdSetCurrentContext(*process.defaultContext);

  if (--drawable.useCount == 0) SurfReleaseClipper(drawable);
  drawable.icdContext = IcdFindContextByWindow(drawable.hwnd);
  while (drawable.icdContext && !drawable.icdContext->IsBound())
    drawable.icdContext = IcdFindContextByWindow(drawable.hwnd, drawable.icdContext);
}

bool MakeCurrent(GLContext& ctx, Drawable& drawable) {
  // The context could not survive a rebind yet. What is found lost meanwhile is found again by its first access.
  const ScopedValue postponed{drawable.revalidating, true};
  return ctx.ops.makeCurrent(ctx, drawable.flags);
}

}  // namespace

bool IcdBindContext(IcdContext& record, HDC hdc, SetProcTable setProcTable) {
  if (record.IsBoundElsewhere()) return false;
  Drawable* drawable = FindUsableDrawable(record, hdc);
  if (!drawable || !IcdReleaseCurrentContext()) return false;

  GLContext& ctx = *record.glContext;
  IcdSubclassWindow(*drawable);
  record.setProcTable = setProcTable;
  IcdAttachDrawable(record, *drawable, hdc);
  if (!MakeCurrent(ctx, *drawable)) {
    DetachDrawable(record);
    return false;
  }
  record.ownerThread = GetCurrentThreadId();
  record.tableReset = false;
  if (drawable->useCount == 1) SurfAttachClipper(*drawable);

  const bool firstBind = record.needsResize && !record.boundOnce;
  if (record.needsResize) IcdResizeDrawable(record);
  if (firstBind || SurfDepthIsStale(*drawable, ctx)) {
    drawable->revalidate = true;
    SurfRevalidateDrawable(*drawable);
  }
  record.boundOnce = true;
  record.lastWindow = drawable->hwnd;
  return true;
}

bool IcdReleaseCurrentContext() {
  GLContext& ctx = IcdGetCurrentContext();
  if (&ctx == process.defaultContext) return true;

  IcdContext& record = *ctx.services.icdContext;
  SurfReleaseDestroyedWindow(*record.drawable);
  if (!record.drawable->windowDestroyed) SurfSetCoopLevel(record.drawable->topWindow, false);
  if (!ctx.ops.loseCurrent(ctx)) return false;
  DetachDrawable(record);
  return true;
}

void IcdAbandonCurrentContext() {
  GLContext& ctx = IcdGetCurrentContext();
  ctx.renderMode = GL_RENDER;
  ctx.beginMode = BeginMode::kNeedValidate;
  static_cast<void>(IcdReleaseCurrentContext());
}

}  // namespace qm
