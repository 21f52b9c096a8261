// Buffers in system memory: the accumulation buffer, and any other for which there is no video memory.
#include "base/nop.h"
#include "icd/buffer_kinds.h"
#include "icd/drawable.h"
#include "soft/pixel/fill.h"

namespace qm {
namespace {

constexpr size_t kAlignment = 2048;

// Does nothing without a block. The pointer is forgotten after the free, so that later calls do
// not use it.
void BufSystemRelease(BufferObject& buffer, DrawableCore& core, uint32_t) {
  if (!buffer.memory) return;
  core.callbacks.free(buffer.memory);
  BufForgetMemory(buffer, core);
}

// The block only grows.
UpdateResult BufSystemUpdate(BufferObject& buffer, DrawableCore& core, BufferBit) {
  const Drawable& drawable = *core.self;
  const int32_t pitch = buffer.bytesPerPixel * drawable.width;
  // A 640 by 480 buffer with 4 bytes per pixel has a pitch of 2560 and needs 1,228,800 bytes.
  const uint32_t needed = pitch * drawable.height;
  if (needed > buffer.allocSize) {
    // The 2047 extra bytes leave room for moving the start up to a multiple of 2048. The unaligned
    // pointer stays in memory, because that is the one to be freed or reallocated, while drawing
    // uses address.
    void* block = core.callbacks.reallocate(buffer.memory, needed + kAlignment - 1);
    BufForgetMemory(buffer, core);
    if (!block) return UpdateResult::kFailed;
    buffer.memory = block;
    buffer.address = buffer.address2 = static_cast<uint8_t*>(AlignUp(block, kAlignment));
    buffer.allocSize = needed;
  }
  // Set even when the block is kept: a narrower drawable packs its rows more closely in the same
  // memory.
  buffer.pitch = buffer.basePitch = pitch;
  buffer.width = drawable.width;
  buffer.height = drawable.height;
  return UpdateResult::kReady;
}

// System memory needs no locking, so this only reports whether there is a block, and unlocking
// does nothing.
LockResult BufSystemLock(BufferObject& buffer, DrawableCore&) {
  return buffer.memory ? LockResult::kLocked : LockResult::kFailed;
}

// Bits outside the mask keep their value: with mask 0xFFFFFF00 and value 0, 0x12345678 becomes
// 0x00000078. The area must already be clipped to the buffer, since nothing is checked here.
template <class Element>
void FillUnderMask(uint8_t* row, int32_t pitch, const Rect& area, uint32_t value, uint32_t mask) {
  for (int32_t y = 0; y < area.Height(); ++y, row += pitch) {
    auto* elements = reinterpret_cast<Element*>(row);
    for (int32_t x = 0; x < area.Width(); ++x) elements[x] = (elements[x] & ~mask) | (value & mask);
  }
}

void BufSystemFill(BufferObject& buffer, DrawableCore& core, uint32_t value, int32_t x, int32_t y, int32_t width,
                   int32_t height) {
  const Rect area = Rect::FromSize(x, y, width, height).Intersection({0, 0, buffer.width, buffer.height});
  if (!buffer.memory || area.IsEmpty()) return;

  uint8_t* first = buffer.address + area.top * buffer.pitch + area.left * buffer.bytesPerPixel;
  // The bytes from the end of one filled row to the start of the next. Filling 100 pixels of 4
  // bytes in a pitch of 2560 skips 2160.
  const int32_t rowSkip = buffer.pitch - area.Width() * buffer.bytesPerPixel;
  // Only the depth buffer honours the fill mask; other buffers are overwritten whole.
  const uint32_t mask = &buffer == &core.depthBuffer ? core.fillMask : kFillAllBits;
  if (buffer.bytesPerPixel == 2) {
    // Only the low 16 bits of the mask matter for 16-bit elements, so a mask of 0x0000FFFF still
    // takes the fast fill.
    if (static_cast<uint16_t>(mask) != UINT16_MAX)
      return FillUnderMask<uint16_t>(first, buffer.pitch, area, value, mask);
    SwFillRect16(first, area.Width(), area.Height(), rowSkip, static_cast<uint16_t>(value));
  } else if (buffer.bytesPerPixel == 4) {
    if (mask != kFillAllBits) return FillUnderMask<uint32_t>(first, buffer.pitch, area, value, mask);
    SwFillRect32(first, area.Width(), area.Height(), rowSkip, value);
  }
}

// A colour buffer follows the display's pixel size. The update that comes next gives it the memory for that.
bool BufSystemRestore(BufferObject& buffer, DrawableCore& core) {
  const int32_t displayBits = core.self->displayDepth;
  // The depth buffer keeps its own pixel size whatever the display uses.
  if (&buffer == &core.depthBuffer || buffer.bitsPerPixel == displayBits) return true;
  BufSystemRelease(buffer, core, 0);
  BufSetPixelSize(buffer, displayBits);
  buffer.pitch = buffer.basePitch = buffer.width * buffer.bytesPerPixel;
  return true;
}

constexpr BufferOps kSystemOps{
    .update = BufSystemUpdate,
    .lock = BufSystemLock,
    .unlock = ReturnTrue,
    .fill = BufSystemFill,
    .release = BufSystemRelease,
    .restore = BufSystemRestore,
};

}  // namespace

void BufInitSystem(BufferObject& buffer, int32_t bits) { BufReset(buffer, BufferKind::kSystem, kSystemOps, bits); }

}  // namespace qm
