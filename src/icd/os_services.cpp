/*
 * Fills the table through which a context reaches memory, device contexts and its drawable. The
 * adapters find the drawable through the record stored in the context's own copy of the table, so
 * a record that is bound to no drawable suits only the entries that test for it.
 */
#include "icd/os_services.h"

#include <cstdlib>

#include "core/context.h"
#include "icd/direct_draw.h"
#include "icd/drawable.h"
#include "icd/icd_context.h"
#include "icd/memory.h"

namespace qm {
namespace {

void IcdImpFatal() { std::abort(); }

DrawableCore* IcdImpGetDrawablePrivate(GLContext& ctx) { return &ctx.services.icdContext->drawable->core; }

// Runs SurfUpdateGeometry before reading the fields, so the caller gets the size as that update
// leaves it.
void IcdImpGetDrawableSize(GLContext& ctx, int& width, int& height) {
  Drawable& drawable = *ctx.services.icdContext->drawable;
  SurfUpdateGeometry(drawable);
  width = drawable.width;
  height = drawable.height;
}

// A null window, which IcdImpGetField can return, makes GetDC give the device context of the whole
// screen.
HDC IcdImpGetDC(HWND window) { return GetDC(window); }

void IcdImpReleaseDC(HWND window, HDC dc) { ReleaseDC(window, dc); }

// A window that has been destroyed has no device context to give.
HWND IcdImpGetField(IcdContext* record) {
  return record->drawable && record->drawable->BuffersGone() ? nullptr : record->window;
}

void IcdImpSetCoopLevel(DrawableCore& core, bool exclusive) { SurfSetCoopLevel(core.self->topWindow, exclusive); }

// Unlike IcdImpGetDrawableSize, this updates nothing: it reports the surface size and depth last
// stored, and tolerates a missing record or drawable.
void IcdImpGetDrawableDims(GLContext& ctx, int& width, int& height, int& displayBits) {
  const IcdContext* record = ctx.services.icdContext;
  if (!record || !record->drawable) return;
  width = record->drawable->surfaceWidth;
  height = record->drawable->surfaceHeight;
  displayBits = record->drawable->displayDepth;
}

}  // namespace

// The realloc entry is IcdImpRealloc and not IcdRealloc, because the table promises that a failed
// call leaves the old block alive.
OsServices IcdServicesFor(IcdContext* record) {
  return {
      .malloc = IcdAlloc,
      .calloc = IcdCalloc,
      .realloc = IcdImpRealloc,
      .free = IcdFree,
      .fatal = IcdImpFatal,
      .getDrawablePrivate = IcdImpGetDrawablePrivate,
      .getDrawableSize = IcdImpGetDrawableSize,
      .icdContext = record,
      .getDC = IcdImpGetDC,
      .releaseDC = IcdImpReleaseDC,
      .getWindow = IcdImpGetField,
      .setCoopLevel = IcdImpSetCoopLevel,
      .getDrawableDims = IcdImpGetDrawableDims,
  };
}

}  // namespace qm
