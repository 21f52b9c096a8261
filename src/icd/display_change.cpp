/*
 * Takes a window's contexts into a new display mode. A mode not seen before resets the pixel
 * formats and marks the listed contexts for resizing. Then, if the window's surfaces belong to
 * another mode, the calling thread borrows each of its bound contexts in turn, resizes and
 * revalidates the buffers, and hands the context back. A paletted mode is only flagged and
 * recorded.
 */
#include "icd/display_change.h"

#include "core/context.h"
#include "icd/device.h"
#include "icd/drawable.h"
#include "icd/icd_context.h"
#include "icd/process.h"
#include "icd/revalidate.h"

namespace qm {
namespace {

// Makes a bound context the calling thread's for a while, and has the thread's own stand back.
class BorrowedContext {
 public:
  explicit BorrowedContext(IcdContext& record)
      : record_(record),
        lender_(record.ownerThread),
        own_(IcdGetCurrentContext()),
        ownThread_(own_.services.icdContext->ownerThread) {
    // The order matters when the record is the thread's own: the thread's number must overwrite
    // kNoThread, not the reverse.
    own_.services.icdContext->ownerThread = kNoThread;
    record.ownerThread = GetCurrentThreadId();
    IcdSetCurrentContext(*record.glContext);
  }

  ~BorrowedContext() {
    record_.ownerThread = lender_;
    own_.services.icdContext->ownerThread = ownThread_;
    IcdSetCurrentContext(own_);
  }

  BorrowedContext(const BorrowedContext&) = delete;
  BorrowedContext& operator=(const BorrowedContext&) = delete;

 private:
  IcdContext& record_;
  const DWORD lender_;
  GLContext& own_;
  const DWORD ownThread_;
};

void ResizeAfresh(IcdContext& record) {
  DrawableCore& core = record.drawable->core;
  core.coreWidth = core.coreHeight = 0;
  IcdResizeDrawable(record);
}

void MoveToMode(IcdContext& record, const DisplayMode& mode) {
  Drawable& drawable = *record.drawable;
  IcdSetDrawableFlags(record, Capability::kBadDepth, mode.bits == kPalettedBits);
  if (mode.bits == kPalettedBits) {
    // Recording the mode makes a repeated message for it return early in IcdHandleDisplayChange.
    drawable.surfaceMode = mode;
    return;
  }

  const bool flips = drawable.flags.Has(Capability::kFlipMode);
  if (!flips || !drawable.flags.Has(Capability::kFocusLost)) {
    if (flips) {
      // SurfUpdateGeometry leaves a flipping window alone, so its size has to come from the mode.
      drawable.width = mode.width;
      drawable.height = mode.height;
    }
    // The resize would fill lost surfaces, and so start the revalidation too early.
    drawable.revalidating = true;
    ResizeAfresh(record);
    drawable.revalidating = false;
    drawable.revalidate = true;
    SurfRevalidateDrawable(drawable);
  }
  if (flips) ResizeAfresh(record);

  GLContext& ctx = *record.glContext;
  kDevice.setSurfaceBase(ctx, SurfGetPrimaryPointer());
  // The flag is read this late because the resize above may have just changed it.
  if (!drawable.flags.Has(Capability::kFullScreen)) kDevice.attachDrawable(ctx);
  record.needsResize = false;
}

}  // namespace

void IcdHandleDisplayChange(Drawable& drawable, const DisplayMode& mode) {
  if (drawable.flags.Has(Capability::kFullScreen)) return;

  // Runs once per change. If two windows go from 16 to 32 bits, the first message marks the
  // contexts; the second skips this, but its window's surfaceMode still says 16, so its contexts
  // are moved below.
  if (mode != lastDisplayMode) {
    lastDisplayMode = mode;
    kDevice.resetPixelFormats();
    for (IcdContext* record = defaultIcdContext.next; record; record = record->next) {
      record->needsResize = true;
      record->boundOnce = false;
    }
  }

  // Every window gets the message, so what counts here is the mode that this one is in.
  if (mode == drawable.surfaceMode || drawable.BuffersGone()) return;
  // Null starts the search, and the previous record continues it, since several contexts may share
  // the window.
  for (IcdContext* record = nullptr; (record = IcdFindContextByWindow(drawable.hwnd, record));) {
    if (!record->IsBound()) continue;
    const BorrowedContext borrowed{*record};
    MoveToMode(*record, mode);
  }
}

}  // namespace qm
