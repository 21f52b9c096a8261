/*
 * Gathers hint rectangles in a region block that grows with the drawable's needs.
 * SurfCreateSwapHints must have succeeded before the first rectangle is added, because adding one
 * reads the block's header at once. The GL entry point passes hints on through the drawable's
 * callback, and only for double-buffered contexts.
 */
#include "icd/swap_hints.h"

#include "core/command.h"
#include "icd/drawable.h"
#include "icd/memory.h"
#include "icd/visible_rects.h"

namespace qm {
namespace {

constexpr uint32_t kFirstCapacity = 4;

// Pointer and capacity change only on success, so they stay in step.
bool Reserve(Drawable& drawable, uint32_t capacity) {
  void* block = IcdImpRealloc(drawable.swapRects, sizeof(RGNDATA) + capacity * sizeof(RECT));
  if (!block) return false;
  drawable.swapRects = static_cast<RGNDATA*>(block);
  drawable.swapRectCapacity = capacity;
  return true;
}

RECT Enclosing(const RECT& a, const RECT& b) {
  return {Min(a.left, b.left), Min(a.top, b.top), Max(a.right, b.right), Max(a.bottom, b.bottom)};
}

LONG Saturated(int64_t value) { return static_cast<LONG>(Clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

}  // namespace

bool SurfCreateSwapHints(Drawable& drawable) {
  if (!Reserve(drawable, kFirstCapacity)) return false;
  drawable.swapRects->rdh.dwSize = sizeof(RGNDATAHEADER);
  drawable.swapRects->rdh.iType = RDH_RECTANGLES;
  return true;
}

void SurfAddClipRect(DrawableCore& core, int32_t x, int32_t y, int32_t width, int32_t height) {
  Drawable& drawable = *core.self;
  const bool full = drawable.swapRects->rdh.nCount == drawable.swapRectCapacity;
  // Doubling takes the capacity from 4 to 8 to 16.
  if (full && !Reserve(drawable, 2 * drawable.swapRectCapacity)) return;

  const int64_t bottom = int64_t{drawable.height} - y;
  // GL counts rows from the bottom, Windows from the top: in a drawable 480 high, y = 10 and
  // height = 20 give rows 450 to 470. The 64-bit sums cannot overflow before they are clamped.
  const RECT rect{x, Saturated(bottom - height), Saturated(int64_t{x} + width), Saturated(bottom)};
  RGNDATAHEADER& header = drawable.swapRects->rdh;
  header.rcBound = header.nCount == 0 ? rect : Enclosing(header.rcBound, rect);
  header.nRgnSize += sizeof rect;
  RectsOf(*drawable.swapRects)[header.nCount++] = rect;
}

void GLAPIENTRY glAddSwapHintRectWIN(GLint x, GLint y, GLsizei width, GLsizei height) {
  GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  if (ctx.visual.doubleBuffer) ctx.drawable->callbacks.addClipRect(*ctx.drawable, x, y, width, height);
}

}  // namespace qm
