// The stencil values in the top byte of the depth buffer's words: their tables, access and clears.
#pragma once

#include <cstdint>

#include "soft/buffer/buffer_state.h"

namespace qm {

// Links the record to the depth record, which must be set up already. The stencil buffer exists only if the visual
// has one and the depth words have 32 bits; the routines below that take the context are safe without it.
void StencilBufInit(GLContext& ctx);

// Rebuilds the tables if the stencil state is dirty.
void StencilBufValidate(GLContext& ctx);

// Out of reach, a fetch gives 0 and a store does nothing. The store honours the stencil write mask.
uint8_t StencilBufFetch(const GLContext& ctx, int32_t x, int32_t y);
void StencilBufStore(GLContext& ctx, int32_t x, int32_t y, uint32_t value);

void StencilBufClear(GLContext& ctx);
void DepthStencilClear(GLContext& ctx);

// The stencil value of a pixel within reach.
inline uint8_t& StencilAt(const StencilBuffer& buffer, int32_t x, int32_t y) {
  return reinterpret_cast<uint8_t*>(buffer.depthBuffer->Address<uint32_t>(x, y))[3];
}

inline void StencilBufApplyOp(const StencilBuffer& buffer, const StencilBuffer::Table& op, int32_t x, int32_t y) {
  uint8_t& value = StencilAt(buffer, x, y);
  value = op[value];
}

// Tests a pixel within reach, and applies the fail operation if it fails.
inline bool StencilBufTest(const StencilBuffer& buffer, int32_t x, int32_t y) {
  uint8_t& value = StencilAt(buffer, x, y);
  if (buffer.passTable[value]) return true;
  value = buffer.failTable[value];
  return false;
}

}  // namespace qm
