// The depth buffer record: its two layouts, the depth test and the clear. All of it is safe without a depth buffer.
#pragma once

#include <cstdint>

#include "soft/buffer/buffer_state.h"
#include "soft/buffer/pixel_mask.h"

namespace qm {

// The bits of a word that do not belong to the stencil value.
inline constexpr uint32_t kDepthWordBits = 0xFFFFFF;

// Set the format with its usual mask and offset unit, and the context's `windowDepthScale`.
void DepthBuf16Init(GLContext& ctx);
void DepthBuf32Init(GLContext& ctx);

// The first context on a surface leaves its format there, and later ones take it over.
void DepthBufAttach(GLContext& ctx, BufferObject& surface);
void DepthBufDetach(GLContext& ctx);

// Chooses the compare procedure for the depth function and the write mask.
void ValidatePickDepthCompare(GLContext& ctx);

// A fragment depth in the units of the surface.
inline uint32_t DepthBufStoredValue(const DepthBuffer& buffer, uint32_t z) { return z >> buffer.depthShift; }

// Tests one fragment within reach, and stores its depth if it passes and writing is on.
inline bool DepthBufTest(const DepthBuffer& buffer, int32_t x, int32_t y, uint32_t z) {
  return buffer.depthCompareProc(buffer, x, y, DepthBufStoredValue(buffer, z), 0, PixelBit(0)) != 0;
}

// The stored value; 0 out of reach.
uint32_t DepthBufFetch(const DepthBuffer& buffer, int32_t x, int32_t y);

// Truncates a depth in fragment units and limits it to the buffer's range.
uint32_t DepthBufLimit(const DepthBuffer& buffer, double z);

// The fragment depth of a window z, limited likewise.
uint32_t DepthBufFragmentZ(const GLContext& ctx, float windowZ);

// Sets the bits of `mask` in every word of the clip box.
void DepthBufFill(GLContext& ctx, uint32_t value, uint32_t mask);

uint32_t DepthBufClearValue(const GLContext& ctx);
void DepthBufClear(GLContext& ctx);

}  // namespace qm
