/*
 * Turns the clipper's screen rectangles into window rectangles cut to the clip bounds, and paints
 * them into the ownership mask on request. The flag clipBoundsChanged ties the steps together: it
 * is set before an update is tried and cleared only once the mask has been painted, so an update
 * that failed or did not paint is repeated by the next refresh.
 */
#include "icd/visible_rects.h"

#include <span>
#include <utility>

#include "icd/buffer_kinds.h"
#include "icd/drawable.h"
#include "icd/memory.h"

namespace qm {
namespace {

void Paint(HDC dc, const Rect& rect, int stockBrush) {
  const RECT area = ToWindowsRect(rect);
  FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(stockBrush)));
}

// Black is laid down first and the visible parts are whitened over it. GDI may batch its calls, so
// the flush is needed before the pixels are read directly.
void PaintOwnershipMask(Drawable& drawable) {
  const DrawableCore& core = drawable.core;
  const HDC dc = BufDibContext(core.ownershipMask);
  if (!dc) return;
  Paint(dc, {0, 0, drawable.width, drawable.height}, BLACK_BRUSH);
  for (const Rect& rect : std::span(core.visibleRects, core.visibleRectCount)) Paint(dc, rect, WHITE_BRUSH);
  GdiFlush();
}

// The rectangles are in screen coordinates and do not overlap, so each can be cut to the bounds on its own.
void SurfBuildVisibleRects(Drawable& drawable, std::span<const RECT> onScreen, bool paint) {
  DrawableCore& core = drawable.core;
  if (onScreen.size() > drawable.visibleRectStorage.size()) {
    // The new array is obtained before the old one is given up, so a failure leaves the old
    // rectangles usable.
    OwnedArray<Rect> larger(kIcdAllocator, onScreen.size());
    if (!larger) return;
    drawable.visibleRectStorage = std::move(larger);
  }

  core.visibleRects = drawable.visibleRectStorage.data();
  core.visibleRectCount = 0;
  for (const RECT& rect : onScreen) {
    // With the origin at (100, 50), a screen rectangle from (120, 60) to (200, 90) becomes (20,
    // 10) to (100, 40) before it is cut.
    const Rect visible =
        FromWindowsRect(rect).MovedBy(-drawable.origin.x, -drawable.origin.y).Intersection(drawable.clipBounds);
    if (!visible.IsEmpty()) core.visibleRects[core.visibleRectCount++] = visible;
  }
  if (!paint) return;
  PaintOwnershipMask(drawable);
  drawable.clipBoundsChanged = false;
}

}  // namespace

void SurfSetBounds(DrawableCore& core, int32_t x, int32_t y, int32_t width, int32_t height) {
  core.self->clipBounds = Rect::FromSize(x, y, width, height);
  core.self->clipBoundsChanged = true;
}

void SurfSetClipList(Drawable& drawable, bool paint) {
  // Should this fail, the next refresh tries again.
  drawable.clipBoundsChanged = true;

  RECT client = ToWindowsRect(drawable.rect);
  DWORD bytes = 0;
  // A null list only asks for the size in bytes, which stays 0 when there is no clipper.
  if (drawable.clipper && drawable.clipper->GetClipList(&client, nullptr, &bytes) != DD_OK) return;
  if (bytes == 0) {
    const RECT onDisplay = ToWindowsRect(drawable.rect.Intersection(drawable.Display()));
    return SurfBuildVisibleRects(drawable, {&onDisplay, 1}, paint);
  }

  const OwnedArray<char> block(kIcdAllocator, bytes + sizeof(RGNDATA));
  auto* list = reinterpret_cast<RGNDATA*>(block.data());
  // If the list has grown since its size was asked for, this call fails and the old rectangles
  // stay.
  if (!list || drawable.clipper->GetClipList(&client, list, &bytes) != DD_OK) return;
  SurfBuildVisibleRects(drawable, {RectsOf(*list), list->rdh.nCount}, paint);
}

void SurfRefreshVisibleRects(Drawable& drawable) {
  BOOL listChanged = FALSE;
  if (drawable.clipper && drawable.clipper->IsClipListChanged(&listChanged) != DD_OK) return;
  if (listChanged || drawable.clipBoundsChanged) SurfSetClipList(drawable, true);
}

void SurfClearVisibleRects(Drawable& drawable) {
  // The core only points into this storage, so its pointer and count must be reset along with it.
  drawable.visibleRectStorage = {};
  drawable.core.visibleRects = nullptr;
  drawable.core.visibleRectCount = 0;
}

}  // namespace qm
