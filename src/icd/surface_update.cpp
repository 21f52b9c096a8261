/*
 * Works out where the front, depth and draw buffers lie in the card's tiled memory and tells both
 * the chip and the kernel driver. The front record has to be placed first: when drawing goes to
 * the front, its origin becomes the origin of the drawable, the viewport and the depth record.
 * Tile numbers and pitches go into the shadow registers and are then queued together as one
 * packet. A buffer that is not mapped on the card leaves its shadow registers as they were.
 */
#include "icd/surface_update.h"

#include "base/multiples.h"
#include "icd/command_buffer.h"
#include "icd/drawable_core.h"
#include "wire/escape.h"
#include "wire/lock_page.h"
#include "wire/packets.h"

namespace qm {
namespace {

constexpr float kPixelCentre = 0.5f;

// The record must lie in the card's heap, since the distance is cut to an unsigned 32-bit number.
uint32_t CardOffset(const GLContext& ctx, const SwBuffer& record) {
  return static_cast<uint32_t>(record.frameBuffer - ctx.device.heapBase);
}

uint32_t TilesPerRow(const SwBuffer& record) { return DivideRoundingUp(record.strideBytes, kTileRowBytes); }

bool IsMappedOnCard(const GLContext& ctx, const SwBuffer& record, BufferBit bit) {
  // The surface pointer is tested before it is dereferenced, so a record without a surface counts
  // as not on the card.
  return ctx.access.mappedBuffers.Has(bit) && record.surface && HwIsCardBuffer(*record.surface);
}

// The lock gave the address of the first pixel on the display, which is the window's corner unless that lies beyond
// the left or top edge.
void PlaceFrontRecord(GLContext& ctx) {
  ColorBuffer& front = ctx.buffers.front;
  front.originX = front.originY = 0;
  if (!ctx.access.mappedBuffers.Has(BufferBit::kFront)) return;

  const auto offset = static_cast<uint32_t>(front.base - ctx.device.surfaceBase);
  const uint32_t row = offset / front.strideBytes;
  const uint32_t columnBytes = offset % front.strideBytes;
  // Whole rows of tiles above the corner, plus the tiles to its left. A corner in pixel row 2 *
  // kTileRows + 3 has two full tile rows above it, and the remainder 3 goes into originY.
  const uint32_t tile = TilesPerRow(front) * (row / kTileRows) + columnBytes / kTileRowBytes;
  front.frameBuffer = ctx.device.heapBase + tile * kTileBytes;
  // With 10 columns cut off at the left and the first visible pixel in column 4 of its tile, this
  // gives 4 - 10 = -6, so window column 10 lands on chip column 4.
  front.originX = static_cast<int32_t>(columnBytes % kTileRowBytes) / front.bytesPerPixel - front.bounds.left;
  front.originY = static_cast<int32_t>(row % kTileRows) - front.bounds.top;
}

void PlaceDepthRecord(GLContext& ctx, int32_t x, int32_t y) {
  DepthBuffer& depth = ctx.buffers.depth;
  depth.originX = depth.originY = 0;
  if (!IsMappedOnCard(ctx, depth, BufferBit::kDepth)) return;

  depth.originX = x;
  depth.originY = y;
  // The surface begins at window coordinate -x. For x = -6 the left bound is 6 and the right one
  // is the width plus 6.
  depth.bounds = {Max(-x, 0), Max(-y, 0), depth.surface->width - x, depth.surface->height - y};

  RegisterShadow& shadow = ctx.hw.shadow;
  shadow.Store(kDepthBufferTile, CardOffset(ctx, depth) / kTileBytes);
  shadow.Store(kDepthBufferPitch, TilesPerRow(depth));
  shadow.Store(kDepthBuffer32Bit, depth.bytesPerPixel == 4);
}

void DescribeDrawBuffer(GLContext& ctx, const ColorBuffer& draw, BufferBit bit) {
  if (!IsMappedOnCard(ctx, draw, bit)) return;
  RegisterShadow& shadow = ctx.hw.shadow;
  shadow.Store(kColorBufferTile, CardOffset(ctx, draw) / kTileBytes);
  shadow.Store(kColorBufferPitch, TilesPerRow(draw));
  shadow.Store(kColorBuffer32Bit, draw.bytesPerPixel == 4);
}

void PublishBackBuffer(GLContext& ctx) {
  if (!ctx.visual.doubleBuffer || !ctx.access.mappedBuffers.Has(BufferBit::kBack)) return;
  const ColorBuffer& back = ctx.buffers.back;
  const bool onCard = HwIsCardBuffer(*back.surface);
  *ctx.device.driverRecord = {
      .backLocation = onCard ? kBackBufferInVideoMemory : 0,
      .backPitch = static_cast<uint32_t>(back.strideBytes),
      .backAddress = onCard ? CardOffset(ctx, back) : ToWireAddress(back.frameBuffer),
      .originX = 0,
      .originY = 0,
  };
}

}  // namespace

void HwUpdateSurface(GLContext& ctx) {
  const ColorBuffer& draw = *ctx.buffers.drawBufferRecord;
  const bool drawsToFront = &draw == &ctx.buffers.front;
  PlaceFrontRecord(ctx);
  const int32_t x = drawsToFront ? draw.originX : 0;
  const int32_t y = drawsToFront ? draw.originY : 0;

  RegisterShadow& shadow = ctx.hw.shadow;
  shadow.MarkScissor();
  ctx.drawable->drawOriginX = x;
  ctx.drawable->drawOriginY = y;
  // HwApplyOrigin subtracts this. For x = 3 the correction is -2.5, so the centre of window pixel
  // 0, at 0.5, moves to 3.
  ctx.access.originCorrectionX = kPixelCentre - static_cast<float>(x);
  ctx.access.originCorrectionY = kPixelCentre - static_cast<float>(y);
  HwApplyOrigin(ctx);

  PlaceDepthRecord(ctx, x, y);
  DescribeDrawBuffer(ctx, draw, drawsToFront ? BufferBit::kFront : BufferBit::kBack);
  PublishBackBuffer(ctx);

  // One packet writes two registers in a row, beginning with the depth address, so the two values
  // must keep this order.
  HwQueueWords(ctx, kSyncWord, RegisterWritePacket(RegDepthBufferAddress, 2), shadow.Get(RegDepthBufferAddress),
               shadow.Get(RegColorBufferAddress));
  shadow.Clean(RegDepthBufferAddress);
  shadow.Clean(RegColorBufferAddress);
}

TileWord HwTileWordOfAddress(const GLContext& ctx, const uint8_t* address) {
  const auto window = static_cast<uint32_t>((address - ctx.device.surfaceBase) >> kApertureWindowShift);
  return {ctx.device.registers[ApertureRegister(window)]};
}

TileWord HwTileWordOfBuffer(const GLContext& ctx, const SwBuffer& record) {
  return TileWord::Describing(CardOffset(ctx, record), record.strideBytes, record.bytesPerPixel);
}

bool HwIsCardBuffer(const BufferObject& buffer) {
  return buffer.kind == BufferKind::kPrimary || buffer.kind == BufferKind::kOffscreen ||
         buffer.kind == BufferKind::kVideoMemory;
}

}  // namespace qm
