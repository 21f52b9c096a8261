// The depth buffer: a block of video memory from the kernel display driver, which the chip's 2D engine fills.
#include <algorithm>
#include <array>
#include <tuple>

#include "base/nop.h"
#include "hw/texture/card_memory.h"
#include "icd/access.h"
#include "icd/buffer_kinds.h"
#include "icd/command_buffer.h"
#include "icd/drawable.h"
#include "icd/escape.h"
#include "icd/icd_context.h"
#include "icd/process.h"
#include "wire/escape.h"
#include "wire/packets.h"

namespace qm {
namespace {

// The limit for one outermost lock. The attempts follow each other without a pause, and
// BufDepthFill, which maps for itself, tries just once.
constexpr int kMaxMapAttempts = 5;

// Builds the request that sizing, mapping and freeing share. `a` and `b` go out as the drawable's
// size; after a granted sizing call, SizeBlock reads the block's real size back from the same two
// fields. The handle is 0 when no block exists yet.
VideoMemoryCall SurfaceCall(const BufferObject& buffer, const Drawable& drawable, uint32_t operation) {
  return {.operation = operation,
          .a = static_cast<uint32_t>(drawable.width),
          .b = static_cast<uint32_t>(drawable.height),
          .handle = buffer.videoHandle,
          .fullScreen = drawable.flags.Has(Capability::kFullScreen)};
}

// Allocates or resizes the block. A resize that the kernel driver refuses costs the old block.
bool SizeBlock(BufferObject& buffer, DrawableCore& core, uint32_t operation) {
  const Drawable& drawable = *core.self;
  VideoMemoryCall call = SurfaceCall(buffer, drawable, operation | video_op::SurfaceBits(buffer.bitsPerPixel));
  // Success with a zero handle counts as a refusal, because the rest of the code takes handle 0 to
  // mean that there is no block.
  const bool granted = EscVideoMemoryOp(IcdGetCurrentContext(), call) && call.handle != 0;
  BufForgetMemory(buffer, core);
  // BufForgetMemory zeroes the handle, so the new one is stored after it. It is stored after a
  // refusal too: BufDepthRelease then frees whatever handle the call left, or returns at once for
  // 0.
  buffer.videoHandle = call.handle;
  if (!granted) return false;

  // The asked size is kept apart from the granted one so that BufDepthUpdate can recognise an
  // unchanged drawable. If 1000 x 700 is asked and 1024 x 704 granted at 32 bits, the pitch is
  // 4096 bytes, and the next update at 1000 x 700 still finds a fit.
  buffer.askedWidth = drawable.width;
  buffer.askedHeight = drawable.height;
  buffer.width = static_cast<int32_t>(call.a);
  buffer.height = static_cast<int32_t>(call.b);
  buffer.basePitch = buffer.width * buffer.bytesPerPixel;
  return true;
}

// Does nothing without a block, so it may be called repeatedly. The result of the kernel call is
// ignored: the buffer forgets the block either way.
void BufDepthRelease(BufferObject& buffer, DrawableCore& core, uint32_t hwContext) {
  if (buffer.videoHandle == 0) return;
  const Drawable& drawable = *core.self;
  VideoMemoryCall call = SurfaceCall(buffer, drawable, video_op::kFreeSurface);
  call.hwContext = hwContext;
  // The drawable's own context is preferred, since the calling thread may have another one bound.
  static_cast<void>(
      EscVideoMemoryOp(drawable.icdContext ? *drawable.icdContext->glContext : IcdGetCurrentContext(), call));
  BufForgetMemory(buffer, core);
}

// Tries the cheapest way first: keep the block, resize it, replace it, and finally fall back. A
// drawable of 0 x 0 keeps what it has.
UpdateResult BufDepthUpdate(BufferObject& buffer, DrawableCore& core, BufferBit bit) {
  const Drawable& drawable = *core.self;
  if (drawable.width == 0 && drawable.height == 0) return UpdateResult::kReady;

  if (buffer.videoHandle != 0) {
    const bool fits = buffer.askedWidth == drawable.width && buffer.askedHeight == drawable.height;
    if (fits || SizeBlock(buffer, core, video_op::kResizeSurface)) return UpdateResult::kReady;
    BufDepthRelease(buffer, core, 0);
  }
  if (SizeBlock(buffer, core, video_op::kAllocSurface)) return UpdateResult::kReady;
  // The same request is repeated once after TexDlReleaseAll; a second refusal sends the buffer to
  // BufFallBack.
  TexDlReleaseAll(IcdGetCurrentContext());
  if (SizeBlock(buffer, core, video_op::kAllocSurface)) return UpdateResult::kReady;
  return BufFallBack(buffer, core, bit);
}

// The block's address in the aperture, or 0.
uint32_t MapBlock(GLContext& ctx, const BufferObject& buffer, const Drawable& drawable) {
  VideoMemoryCall call = SurfaceCall(buffer, drawable, video_op::kMapSurface);
  return EscVideoMemoryOp(ctx, call) ? call.value : 0;
}

// The outermost lock maps the block and nested ones just count. A failed lock leaves the count
// alone and so needs no unlock.
LockResult BufDepthLock(BufferObject& buffer, DrawableCore& core) {
  if (buffer.videoHandle == 0 || !HardwareBoundFlag()) return LockResult::kFailed;
  if (buffer.lockCount == 0) {
    uint32_t mapped = 0;
    for (int attempt = 0; mapped == 0 && attempt < kMaxMapAttempts; ++attempt)
      mapped = MapBlock(IcdGetCurrentContext(), buffer, *core.self);
    if (mapped == 0) return LockResult::kFailed;
    buffer.address = FromWireAddress<uint8_t>(mapped);
  }
  ++buffer.lockCount;
  return LockResult::kLocked;
}

// The mapping stays.
bool BufDepthUnlock(BufferObject& buffer) {
  // A surplus unlock stops at zero. The address stays set, but the next outermost lock maps the
  // block again and overwrites it.
  if (buffer.lockCount > 0) --buffer.lockCount;
  return true;
}

// A fill of the drawable's full size covers the whole block, surplus included, and ignores x and
// y. Other fills are moved by the drawing origin and clipped: in a block 1024 wide, with a zero
// origin, 100 columns from x = 950 shrink to 74.
Rect FillArea(const BufferObject& buffer, const DrawableCore& core, int32_t x, int32_t y, int32_t width,
              int32_t height) {
  const Rect block{0, 0, buffer.width, buffer.height};
  if (width == core.self->width && height == core.self->height) return block;
  return Rect::FromSize(x, y, width, height).MovedBy(core.drawOriginX, core.drawOriginY).Intersection(block);
}

using EnginePacket = std::array<uint32_t, 6>;

void QueuePacket(GLContext& ctx, const EnginePacket& packet) {
  std::ranges::copy(packet, HwReserveCommandSpace(ctx, packet.size()));
  HwCommitCommandSpace(ctx, packet.size());
}

// A partial mask is written to the register before the fill and reset to all bits after it, so
// that later fills are not masked. The ten words are queued in one call.
void QueueFill(GLContext& ctx, const EnginePacket& fill, uint32_t mask) {
  if (mask == kFillAllBits) return QueuePacket(ctx, fill);
  constexpr uint32_t kSetMask = RegisterWritePacket(RegFillMask);
  std::apply([&](auto... words) { HwQueueWords(ctx, kSetMask, mask, words..., kSetMask, kFillAllBits); }, fill);
}

void BufDepthFill(BufferObject& buffer, DrawableCore& core, uint32_t value, int32_t x, int32_t y, int32_t width,
                  int32_t height) {
  if (!HardwareBoundFlag() || buffer.videoHandle == 0) return;
  GLContext& ctx = IcdGetCurrentContext();
  // Mapped afresh instead of taken from `buffer.address`, which is null until the first lock.
  const uint32_t mapped = MapBlock(ctx, buffer, *core.self);
  if (mapped == 0) return;
  const DeviceAccess access{ctx};
  const Rect area = FillArea(buffer, core, x, y, width, height);
  if (!access || area.IsEmpty()) return;

  const AddressFormat format = ctx.ops.getAddressFormat(ctx);
  const uint32_t destination = (mapped & format.mask) << format.addressShift;
  const TransferRect rect{static_cast<uint32_t>(area.left), static_cast<uint32_t>(area.top),
                          static_cast<uint32_t>(area.Width()), static_cast<uint32_t>(area.Height())};

  // The engine is left set for the display's pixel size.
  const bool otherSize = buffer.bitsPerPixel != core.self->displayDepth;
  // A 16-bit buffer on a 32-bit display needs three packets: its own format, the fill, and the
  // format that puts the engine back. With equal sizes the fill goes out alone.
  if (otherSize) QueuePacket(ctx, FormatPacket(buffer.basePitch, buffer.bitsPerPixel));
  QueueFill(ctx, FillPacket(destination, buffer.bitsPerPixel, buffer.width, value, rect), core.fillMask);
  if (otherSize) QueuePacket(ctx, FormatPacket(buffer.basePitch, ctx.visual.colorBits));
}

constexpr BufferOps kDepthOps{
    .update = BufDepthUpdate,
    .lock = BufDepthLock,
    .unlock = BufDepthUnlock,
    .fill = BufDepthFill,
    .release = BufDepthRelease,
    .restore = ReturnTrue,
};

}  // namespace

void BufInitDepth(BufferObject& buffer, int32_t bits) {
  BufReset(buffer, BufferKind::kVideoMemory, kDepthOps, bits == 24 ? 32 : bits);
}

}  // namespace qm
