/*
 * Ties a context's buffer records to the surfaces of its drawable and keeps their addresses,
 * strides and bounds in step with the window's size. SwDrawableAttach has to come first, because
 * attaching and sizing go through `ctx.drawable`. SwBuffersUpdateSize then asks for the window's
 * size and passes it by way of SwBuffersSetSize to SwBuffersResize, which refreshes the surfaces
 * through their update operations. The drawable holds the size its surfaces were made for, and the
 * context holds its own copy in `ctx.surface`. A record without memory has an empty reach, which
 * keeps software off it.
 */
#include "soft/buffer/buffer_set.h"

#include "core/command.h"
#include "icd/command_buffer.h"
#include "icd/drawable_core.h"
#include "soft/buffer/depth_buffer.h"

namespace qm {
namespace {

void CopyGeometry(SwBuffer& buffer, const BufferObject& surface) {
  buffer.base = surface.address;
  buffer.frameBuffer = surface.address2;
  buffer.bytesPerPixel = Max(surface.bytesPerPixel, 1);
  buffer.strideBytes = surface.pitch;
  buffer.bounds = {0, 0, surface.width, surface.height};
}

// `surface`, stride and pixel size stay, so a later SwBufferResize can bring the record back. With
// the bounds empty too, SwBufferFill also skips it.
void LoseMemory(SwBuffer& buffer) {
  buffer.base = buffer.frameBuffer = nullptr;
  buffer.bounds = {};
}

// `validBits` are the record's bits in the mask of the buffers that the chip can draw to.
bool SwBufferResize(GLContext& ctx, SwBuffer& buffer, BufferBit bit, BufferMask validBits) {
  BufferObject* const surface = buffer.surface;
  // A detached record, such as the back buffer of a single-buffered context, counts as a success,
  // so that it does not stop the sizing of the records after it.
  if (!surface || !surface->ops.update) return true;

  const UpdateResult result = surface->ops.update(*surface, *ctx.drawable, bit);
  // Ready and failed are not the only two cases handled: a result that is neither still gets its
  // geometry copied below, so software may reach the surface while the chip's bit stays clear.
  ctx.buffers.validBufferMask.Assign(validBits, result == UpdateResult::kReady);
  if (result == UpdateResult::kFailed) return false;
  CopyGeometry(buffer, *surface);
  return true;
}

void Discard(GLContext& ctx, BufferObject& surface) {
  if (surface.ops.release) surface.ops.release(surface, *ctx.drawable, 0);
}

}  // namespace

void SwBufferInit(SwBuffer& buffer) {
  buffer.bytesPerPixel = 1;
  buffer.originX = buffer.originY = 0;
}

void SwBufferAttach(SwBuffer& buffer, BufferObject& surface) {
  // A surface with neither an update operation nor an address has no geometry to give, so the
  // record keeps what it had, such as the pixel size that ColorBufInit took from the visual.
  if (surface.ops.update || surface.address) CopyGeometry(buffer, surface);
  buffer.surface = &surface;
}

void SwBufferDetach(SwBuffer& buffer) {
  buffer.surface = nullptr;
  LoseMemory(buffer);
}

void SwDrawableAttach(GLContext& ctx) {
  DrawableCore& drawable = *ctx.services.getDrawablePrivate(ctx);
  ctx.drawable = &drawable;
  drawable.destroyNotify = SwDrawableFree;
  // Compare before the next statement overwrites the old row order.
  if (drawable.yInverted != ctx.surface.yInverted) MarkDirty(ctx, Dirty::kAll);
  ctx.surface = {drawable.coreWidth, drawable.coreHeight, drawable.yInverted, drawable.yInverted ? -1 : 1};
}

void SwDrawableFree(DrawableCore& drawable) {
  for (BufferObject* surface :
       {&drawable.frontBuffer, &drawable.backBuffer, &drawable.depthBuffer, &drawable.ownershipMask}) {
    if (surface->releaseHook) surface->releaseHook(*surface, drawable);
  }
}

void SwBuffersAttach(GLContext& ctx) {
  DrawableCore& drawable = *ctx.drawable;
  SwBufferAttach(ctx.buffers.front, drawable.frontBuffer);
  if (ctx.visual.doubleBuffer) SwBufferAttach(ctx.buffers.back, drawable.backBuffer);
  DepthBufAttach(ctx, drawable.depthBuffer);
  SwBufferAttach(ctx.buffers.ownership, drawable.ownershipMask);
}

void SwBuffersDetachAll(GLContext& ctx) {
  SwBufferDetach(ctx.buffers.front);
  SwBufferDetach(ctx.buffers.back);
  DepthBufDetach(ctx);
  SwBufferDetach(ctx.buffers.ownership);
}

// Calling this with an unchanged size skips the flush and the discarding, but still runs the
// update operations and reloads the records.
bool SwBuffersResize(GLContext& ctx, int32_t width, int32_t height) {
  DrawableCore& drawable = *ctx.drawable;
  BufferState& buffers = ctx.buffers;
  ctx.access.mappedBuffers = {};
  MarkDirty(ctx, Dirty::kDrawBuffer);
  if (width != drawable.coreWidth || height != drawable.coreHeight) {
    HwFlushAndWait(ctx);  // Queued drawing names the buffers that are about to go.
    // Both surfaces are given up before either is made anew, so the old memory need not coexist
    // with the new.
    if (ctx.visual.doubleBuffer) Discard(ctx, drawable.backBuffer);
    Discard(ctx, drawable.depthBuffer);
  }

  // After a failure the later records must not keep addresses of memory that has just been given up.
  buffers.validBufferMask = {};
  LoseMemory(buffers.front);
  LoseMemory(buffers.back);
  LoseMemory(buffers.depth);
  LoseMemory(buffers.ownership);

  const BufferMask depthBits = ctx.visual.hasStencil ? BufferBit::kDepth | BufferBit::kStencil : BufferBit::kDepth;
  // The chain stops at the first failure. If the depth buffer fails, front and back keep their new
  // geometry, while depth and ownership stay without memory.
  const bool resized = SwBufferResize(ctx, buffers.front, BufferBit::kFront, BufferBit::kFront) &&
                       SwBufferResize(ctx, buffers.back, BufferBit::kBack, BufferBit::kBack) &&
                       SwBufferResize(ctx, buffers.depth, BufferBit::kDepth, depthBits) &&
                       SwBufferResize(ctx, buffers.ownership, BufferBit::kAccum, BufferBit::kAccum);

  // A size of 0 makes the next sizing try again.
  drawable.coreWidth = resized ? width : 0;
  drawable.coreHeight = resized ? height : 0;
  const bool flips = buffers.validBufferMask.Has(BufferBit::kBack) &&
                     ctx.capabilities.Has(Capability::kFullScreen | Capability::kFlipBuffers);
  ctx.capabilities.Assign(Capability::kFlipMode, flips);
  return resized;
}

bool SwBuffersSetSize(GLContext& ctx, int32_t width, int32_t height) {
  // After a failed sizing the core size is 0 x 0, so asking for 640 x 480 again does not match and
  // runs the resize once more.
  const bool sized = width == ctx.drawable->coreWidth && height == ctx.drawable->coreHeight;
  if (!sized && !SwBuffersResize(ctx, width, height)) return false;
  if (width == ctx.surface.width && height == ctx.surface.height) return true;

  // The raster position counts rows from the top here, so it moves to keep its distance from the
  // bottom edge: growing from 480 to 600 rows takes y from 100 to 220, still 380 from the bottom.
  // This needs the old height, so it precedes the assignment.
  if (ctx.surface.yInverted) ctx.rasterPos.vertex.window.y += static_cast<float>(height - ctx.surface.height);
  ctx.surface.width = width;
  ctx.surface.height = height;
  MarkDirty(ctx, Dirty::kScissor);
  return true;
}

bool SwBuffersUpdateSize(GLContext& ctx) {
  int width = 0, height = 0;
  ctx.services.getDrawableSize(ctx, width, height);
  return SwBuffersSetSize(ctx, width, height);
}

bool SwOwnershipTest(const GLContext& ctx, int32_t x, int32_t y) {
  constexpr int32_t kPixelsPerByte = 8;
  constexpr uint8_t kFirstPixel = 0x80;
  const SwBuffer& mask = ctx.buffers.ownership;
  if (!mask.Reach().Contains(x, y)) return false;
  // The leftmost pixel is the top bit of its byte: x = 10 reads byte 1 and tests 0x80 >> 2, which
  // is 0x20.
  return (*mask.Address<uint8_t>(x / kPixelsPerByte, y) & kFirstPixel >> x % kPixelsPerByte) != 0;
}

void SwBufferFill(GLContext& ctx, const SwBuffer& buffer, uint32_t value) {
  const Rect& box = ctx.clipBox;
  BufferObject* const surface = buffer.surface;
  // Tests `bounds` and not Reach(), because the fill operation does not need an address that the
  // processor can use.
  if (box.IsEmpty() || !surface || !surface->ops.fill || buffer.bounds.IsEmpty()) return;
  surface->ops.fill(*surface, *ctx.drawable, value, box.left, box.top, box.Width(), box.Height());
}

}  // namespace qm
