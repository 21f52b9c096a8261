// Making the card's tiled buffers addressable by the processor, through the windows of the linear aperture.
#include "icd/access.h"
#include "icd/surface_update.h"

namespace qm {
namespace {

// False when the record is prepared already or needs no preparing. A buffer that is not mapped is put out of reach.
bool Save(GLContext& ctx, SavedRecord& saved, SwBuffer& record, BufferBit bit) {
  if (saved.record || !record.surface) return false;
  saved = {&record, record.base, record.strideBytes, record.originX, record.originY};
  if (!ctx.access.mappedBuffers.Has(bit)) record.base = nullptr;
  return record.base && HwIsCardBuffer(*record.surface);
}

void Restore(SavedRecord& saved) {
  if (!saved.record) return;
  SwBuffer& record = *saved.record;
  record.base = saved.base;
  record.strideBytes = saved.strideBytes;
  record.originX = saved.originX;
  record.originY = saved.originY;
  saved.record = nullptr;
}

int32_t HwApertureStride(const SwBuffer& record) {
  return static_cast<int32_t>(kApertureRowPixels) * record.bytesPerPixel;
}

void AimWindow(GLContext& ctx, uint32_t window, SwBuffer& record) {
  ctx.device.registers[ApertureRegister(window)] = HwTileWordOfBuffer(ctx, record).bits;
  record.base = ctx.device.aperture + window * kApertureWindowBytes;
  record.strideBytes = HwApertureStride(record);
}

void PrepareColor(GLContext& ctx, ColorBuffer& record) {
  if (&record == &ctx.buffers.back) {
    if (Save(ctx, ctx.access.savedBack, record, BufferBit::kBack)) AimWindow(ctx, kColorWindow, record);
  } else if (Save(ctx, ctx.access.savedFront, record, BufferBit::kFront)) {
    // The primary surface is linear already, and the base is the first of the window's pixels on the display.
    record.originX = -record.bounds.left;
    record.originY = -record.bounds.top;
  }
}

}  // namespace

void SwBeginHook(GLContext& ctx, BufferMask buffers, SoftwareKind kind) {
  ++ctx.access.softwareNesting;
  BufferState& records = ctx.buffers;
  if (buffers.Any(BufferBit::kDepth | BufferBit::kStencil) &&
      Save(ctx, ctx.access.savedDepth, records.depth, BufferBit::kDepth))
    AimWindow(ctx, kDepthWindow, records.depth);

  if (kind != SoftwareKind::kRead) {
    PrepareColor(ctx, *records.drawBufferRecord);
    if (records.bothBuffers) PrepareColor(ctx, records.front);
  }
  if (kind != SoftwareKind::kDraw) PrepareColor(ctx, *records.readBufferRecord);
}

void SwEndHook(GLContext& ctx) {
  AccessState& access = ctx.access;
  if (--access.softwareNesting > 0) return;
  Restore(access.savedFront);
  Restore(access.savedBack);
  Restore(access.savedDepth);
}

}  // namespace qm
