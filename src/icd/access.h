// The brackets that every path opens before it touches the chip or the buffers. Only the outermost of nested
// brackets takes the hardware lock. Opening one may resize or rebind the buffers, and then validates again, so read
// the clip box, the buffer records and the procedure slots after it. Never take IcdMutex inside one.
#pragma once

#include "core/context.h"
#include "icd/buffer_object.h"

namespace qm {

// Candidates for AccessState::lock. On failure they hold the lock page's surface bit alone.
bool HwLock(GLContext& ctx);
bool HwLockOrWait(GLContext& ctx);
bool HwLockAfterDrawableCheck(GLContext& ctx);

// Candidates for the begin and end slots of AccessState. A successful begin leaves the register shadow emitted. The
// Sync form and the pixel form also wait until the chip is idle.
bool HwBeginRenderAccess(GLContext& ctx);
bool HwBeginRenderAccessSync(GLContext& ctx);
bool HwEndRenderAccess(GLContext& ctx);
bool HwBeginPixelAccess(GLContext& ctx, BufferMask mask);
bool HwEndPixelAccess(GLContext& ctx, BufferMask mask);

// For a drawable without card access: installs begin procedures that always fail.
void HwDisableAccess(GLContext& ctx);

// Around the drawing of primitives: `if (RenderAccess access{ctx}) ...`.
class RenderAccess {
 public:
  explicit RenderAccess(GLContext& ctx) : ctx_(ctx), open_(ctx.access.nesting > 0 || ctx.access.beginRender(ctx)) {
    if (open_) ++ctx.access.nesting;
  }
  ~RenderAccess() {
    if (open_ && --ctx_.access.nesting == 0) ctx_.access.endRender(ctx_);
  }
  RenderAccess(const RenderAccess&) = delete;
  RenderAccess& operator=(const RenderAccess&) = delete;

  explicit operator bool() const { return open_; }

 private:
  GLContext& ctx_;
  const bool open_;
};

// Around a pixel transfer that touches the buffers in `mask`.
class PixelAccess {
 public:
  PixelAccess(GLContext& ctx, BufferMask mask)
      : ctx_(ctx), mask_(mask), open_(ctx.access.nesting > 0 || ctx.access.beginPixel(ctx, mask)) {
    if (open_) ++ctx.access.nesting;
  }
  ~PixelAccess() {
    if (open_ && --ctx_.access.nesting == 0) ctx_.access.endPixel(ctx_, mask_);
  }
  PixelAccess(const PixelAccess&) = delete;
  PixelAccess& operator=(const PixelAccess&) = delete;

  explicit operator bool() const { return open_; }

 private:
  GLContext& ctx_;
  const BufferMask mask_;
  const bool open_;
};

// A render bracket that never resizes, rebinds or validates: it fails where that would be needed.
[[nodiscard]] bool DevBeginDeviceAccess(GLContext& ctx);
void DevEndDeviceAccess(GLContext& ctx);

// Around commands that are not drawing, such as texture downloads. Safe in the middle of a validation.
class DeviceAccess {
 public:
  explicit DeviceAccess(GLContext& ctx) : ctx_(ctx), open_(DevBeginDeviceAccess(ctx)) {}
  ~DeviceAccess() {
    if (open_) DevEndDeviceAccess(ctx_);
  }
  DeviceAccess(const DeviceAccess&) = delete;
  DeviceAccess& operator=(const DeviceAccess&) = delete;

  explicit operator bool() const { return open_; }

 private:
  GLContext& ctx_;
  const bool open_;
};

// Keeps every other context out of its brackets. It cannot fail, and does nothing inside a bracket or another
// exclusion. Only a DeviceAccess may be opened while it lasts.
class [[nodiscard]] ChipExclusion {
 public:
  explicit ChipExclusion(GLContext& ctx);
  ~ChipExclusion();
  ChipExclusion(const ChipExclusion&) = delete;
  ChipExclusion& operator=(const ChipExclusion&) = delete;

 private:
  GLContext& ctx_;
  const bool taken_;
};

// Which colour buffers a software access touches.
enum class SoftwareKind { kDraw, kRead, kBoth };

// The depth buffer is prepared too when `buffers` has kDepth or kStencil.
void SwBeginHook(GLContext& ctx, BufferMask buffers, SoftwareKind kind);
void SwEndHook(GLContext& ctx);

// Inside a render or pixel bracket, points the buffer records at memory that the processor can address. Their base,
// stride and origin are good for software only while it lasts.
class SoftwareAccess {
 public:
  SoftwareAccess(GLContext& ctx, BufferMask buffers, SoftwareKind kind) : ctx_(ctx) { SwBeginHook(ctx, buffers, kind); }
  ~SoftwareAccess() { SwEndHook(ctx_); }
  SoftwareAccess(const SoftwareAccess&) = delete;
  SoftwareAccess& operator=(const SoftwareAccess&) = delete;

 private:
  GLContext& ctx_;
};

}  // namespace qm
