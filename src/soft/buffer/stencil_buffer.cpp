/*
 * Precomputes the stencil test and its operations as tables indexed by the stored stencil byte, so
 * that a pixel costs lookups rather than switches. StencilBufInit links the record to the depth
 * record, whose words hold the stencil values; StencilBufValidate then refreshes the tables from
 * the state. Single fetches and stores check the reach first, while clears go through DepthBufFill
 * with a mask that covers the writable stencil bits.
 */
#include "soft/buffer/stencil_buffer.h"

#include "core/context.h"
#include "soft/buffer/comparison.h"
#include "soft/buffer/depth_buffer.h"

namespace qm {
namespace {

constexpr uint32_t kLargestStencil = 0xFF;

constexpr uint32_t InTopByte(uint32_t stencil) { return stencil << 24; }

uint8_t Merge(const StencilState& state, uint32_t old, uint32_t value) {
  return static_cast<uint8_t>((old & ~uint32_t{state.writeMask}) | (value & state.writeMask));
}

uint32_t Operate(GLenum op, uint32_t value, uint32_t reference) {
  switch (op) {
    case GL_ZERO: return 0;
    case GL_REPLACE: return reference;
    case GL_INCR: return value == kLargestStencil ? value : value + 1;
    case GL_DECR: return value == 0 ? value : value - 1;
    case GL_INVERT: return ~value;
    // Merge cuts the result to a byte, so 0xFF + 1 wraps to 0, and 0 - 1 below to 0xFF.
    case GL_INCR_WRAP_EXT: return value + 1;
    case GL_DECR_WRAP_EXT: return value - 1;
    default: return value;
  }
}

void StencilBuildOpTable(const StencilState& state, GLenum op, StencilBuffer::Table& table) {
  // The entries already include the write mask: with mask 0x0F, GL_INVERT turns 0x35 into 0x3A,
  // because the upper four bits stay.
  for (uint32_t i = 0; i < table.size(); ++i) table[i] = Merge(state, i, Operate(op, i, state.reference));
}

void StencilPickOps(const StencilState& state, StencilBuffer& buffer) {
  const uint32_t reference = state.reference & state.valueMask & kLargestStencil;
  for (uint32_t i = 0; i < buffer.passTable.size(); ++i) {
    buffer.passTable[i] = Passes(state.func, reference, i & state.valueMask);
  }
  StencilBuildOpTable(state, state.failOp, buffer.failTable);
  StencilBuildOpTable(state, state.depthFailOp, buffer.zFailTable);
  StencilBuildOpTable(state, state.depthPassOp, buffer.zPassTable);
}

bool InReach(const StencilBuffer& buffer, int32_t x, int32_t y) {
  // Exists must be asked first, since depthBuffer is null without a stencil buffer.
  return buffer.Exists() && buffer.depthBuffer->Reach().Contains(x, y);
}

uint32_t WritableBits(const GLContext& ctx) {
  return ctx.buffers.stencil.Exists() ? InTopByte(ctx.stencil.writeMask) : 0;
}

}  // namespace

void StencilBufInit(GLContext& ctx) {
  const DepthBuffer& depth = ctx.buffers.depth;
  ctx.buffers.stencil.depthBuffer = ctx.visual.hasStencil && depth.bytesPerPixel == 4 ? &depth : nullptr;
}

void StencilBufValidate(GLContext& ctx) {
  if (!ctx.dirtyMask.Has(Dirty::kStencil) || !ctx.enables.Has(Enable::kStencilTest)) return;
  StencilPickOps(ctx.stencil, ctx.buffers.stencil);
}

uint8_t StencilBufFetch(const GLContext& ctx, int32_t x, int32_t y) {
  return InReach(ctx.buffers.stencil, x, y) ? StencilAt(ctx.buffers.stencil, x, y) : 0;
}

void StencilBufStore(GLContext& ctx, int32_t x, int32_t y, uint32_t value) {
  if (!InReach(ctx.buffers.stencil, x, y)) return;
  uint8_t& stored = StencilAt(ctx.buffers.stencil, x, y);
  stored = Merge(ctx.stencil, stored, value);
}

void StencilBufClear(GLContext& ctx) { DepthBufFill(ctx, InTopByte(ctx.stencil.clearValue), WritableBits(ctx)); }

void DepthStencilClear(GLContext& ctx) {
  // One fill covers both parts. Without a stencil buffer WritableBits gives 0, so the clear value
  // in the top byte is masked out.
  DepthBufFill(ctx, DepthBufClearValue(ctx) | InTopByte(ctx.stencil.clearValue),
               (ctx.depth.writeMask ? kDepthWordBits : 0) | WritableBits(ctx));
}

}  // namespace qm
