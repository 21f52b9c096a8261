// Following a window's position and size.

#include "core/context.h"
#include "icd/command_buffer.h"
#include "icd/drawable.h"
#include "icd/icd_context.h"
#include "icd/locks.h"
#include "icd/visible_rects.h"

namespace qm {
namespace {

// While this holds, SurfUpdateGeometry keeps the last position and size. A bitmap has no window to
// ask.
bool GeometryIsFrozen(const Drawable& drawable) {
  return !drawable.hwnd || drawable.BuffersGone() ||
         drawable.flags.Has(Capability::kFlipMode | Capability::kFullScreen);
}

bool IsAt(const Drawable& drawable, POINT origin) {
  return origin.x == drawable.origin.x && origin.y == drawable.origin.y;
}

}  // namespace

void SurfUpdateGeometry(Drawable& drawable) {
  POINT origin{};
  RECT client{};
  // Both answers go into locals first, so a failed query leaves the old geometry whole.
  if (GeometryIsFrozen(drawable) || !ClientToScreen(drawable.hwnd, &origin) || !GetClientRect(drawable.hwnd, &client))
    return;

  // Only a new position counts here; a change of size alone leaves the generation as it is.
  if (!IsAt(drawable, origin)) ++drawable.core.generation;
  drawable.origin = origin;
  drawable.width = client.right - client.left;
  drawable.height = client.bottom - client.top;
  if (const auto mode = SurfGetScreenSize()) {
    // A client area 1300 wide on a display of 1280 is recorded as 1280. Without a DirectDraw
    // object the size stays unclamped.
    drawable.width = Min(drawable.width, mode->width);
    drawable.height = Min(drawable.height, mode->height);
  }
  drawable.rect = Rect::FromSize(origin.x, origin.y, drawable.width, drawable.height);
}

bool IcdResizeDrawable(IcdContext& record) {
  Drawable& drawable = *record.drawable;
  SurfUpdateGeometry(drawable);
  if (HardwareBoundFlag()) {
    const auto mode = SurfGetScreenSize();
    // The rectangle must match the display exactly: 1024 by 768 at (0, 0) fills that mode, but at
    // (0, 20) it does not. If the mode cannot be read, the recorded display size stands in.
    const bool fullScreen = drawable.rect == (mode ? Rect{0, 0, mode->width, mode->height} : drawable.Display());
    if (fullScreen != drawable.flags.Has(Capability::kFullScreen))
      IcdSetDrawableFlags(record, Capability::kFullScreen, fullScreen);
  }

  GLContext& ctx = *record.glContext;
  // A failed resize leaves needsResize as it was.
  if (!ctx.ops.resize(ctx, drawable.width, drawable.height)) return false;
  record.needsResize = false;
  return true;
}

bool SurfCheckMoved(DrawableCore& core, bool paint) {
  Drawable& drawable = *core.self;
  POINT origin{};
  if (drawable.BuffersGone() || !ClientToScreen(drawable.hwnd, &origin)) return false;
  if (IsAt(drawable, origin)) {
    SurfSetClipList(drawable, paint);
    return true;
  }

  // Only a moved window needs the mutex; the common case above returns without it.
  IcdMutexLock lock;
  if (IcdContext* record = IcdFindOwnContext(drawable.hwnd)) IcdResizeDrawable(*record);
  return false;
}

// The context draws by its own copy, so both must change together.
void IcdSetDrawableFlags(IcdContext& record, Capabilities flags, bool set) {
  record.drawable->flags.Assign(flags, set);
  record.glContext->ops.setCapFlags(*record.glContext, flags, set);
}

}  // namespace qm
