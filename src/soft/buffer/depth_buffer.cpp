/*
 * Tests, stores and clears depths held in 16-bit words or in the low 24 bits of 32-bit words.
 * Callers mostly work in fragment units, which nearly fill 32 bits; a right shift by depthShift
 * gives stored units, the ones the compare procedures expect. Initialisation sets the format and
 * picks a procedure from a constant table; ValidatePickDepthCompare must run again once the depth
 * function or write mask changes. Clears end in DepthBufFill, which hands its mask to the fill
 * through the drawable.
 */
#include "soft/buffer/depth_buffer.h"

#include <new>
#include <type_traits>

#include "base/make_table.h"
#include "base/rounding.h"
#include "core/command.h"
#include "icd/drawable_core.h"
#include "soft/buffer/buffer_set.h"
#include "soft/buffer/comparison.h"

namespace qm {
namespace {

// Scale, shift and mask agree: 0xFFFF0000 >> 16 is 0xFFFF, and 0xFFFFFF00 >> 8 is 0xFFFFFF. Both
// scales fit a float's 24-bit significand, so windowDepthScale holds them exactly.
constexpr DepthFormat kDepth16{0xFFFF0000, 16, 0xFFFF};
constexpr DepthFormat kDepth32{0xFFFFFF00, 8, kDepthWordBits};

// Polygon offset and slivers take values out of range, where they would wrap or spill into the stencil byte.
template <class Word, GLenum kFunc, bool kWrite>
uint32_t DepthCompare(const DepthBuffer& buffer, int32_t x, int32_t y, int64_t value, int64_t step, uint32_t live) {
  constexpr int64_t kLargest = sizeof(Word) == 2 ? kDepth16.depthMask : kDepth32.depthMask;
  const uint32_t mask = sizeof(Word) == 2 ? kDepth16.depthMask : buffer.depthMask;
  uint32_t failed = 0;
  ForEachRun(live, [&](int32_t first, int32_t count) {
    Word* const words = buffer.Address<Word>(x + first, y);
    const auto test = [&](int32_t i, uint32_t depth) {
      const uint32_t incoming = depth & mask;
      if (!Passes(kFunc, incoming, words[i] & mask)) {
        failed |= PixelBit(first + i);
      } else if (kWrite) {
        words[i] = static_cast<Word>((words[i] & ~mask) | incoming);
      }
    };
    // Depth is linear along the run, so if both ends are in range, the pixels between them are too
    // and need no clamp. A negative step still works in unsigned arithmetic, which wraps modulo
    // 2^32.
    const int64_t start = value + first * step, last = start + (count - 1) * step;
    if (Min(start, last) >= 0 && Max(start, last) <= kLargest) [[likely]] {
      auto depth = static_cast<uint32_t>(start);
#pragma GCC unroll 4
      for (int32_t i = 0; i < count; ++i, depth += static_cast<uint32_t>(step)) test(i, depth);
    } else {
      for (int32_t i = 0; i < count; ++i) test(i, static_cast<uint32_t>(Clamp<int64_t>(start + i * step, 0, kLargest)));
    }
  });
  return live & ~failed;
}

constexpr unsigned kFunctionCount = 8, kReadOnlyGroup = 8, kWideGroup = 16;

// Bits 0 to 2 of the index choose the function, bit 3 turns writing off and bit 4 selects 32-bit
// words. This relies on the GL functions being numbered consecutively from GL_NEVER.
constexpr auto kDepthCompareTable = MakeTable<32>([]<unsigned kIndex>() -> DepthCompareProc {
  using Word = std::conditional_t<(kIndex & kWideGroup) != 0, uint32_t, uint16_t>;
  return &DepthCompare<Word, GL_NEVER + kIndex % kFunctionCount, (kIndex & kReadOnlyGroup) == 0>;
});

void DepthBufInit(GLContext& ctx, const DepthFormat& format, int32_t bytesPerPixel) {
  DepthBuffer& depth = ctx.buffers.depth;
  SwBufferInit(depth);
  static_cast<DepthFormat&>(depth) = format;
  depth.bytesPerPixel = bytesPerPixel;
  depth.offsetUnitScale = 65536;
  ctx.buffers.windowDepthScale = static_cast<float>(format.fullScaleZ);
  // Comes last because the choice depends on bytesPerPixel.
  ValidatePickDepthCompare(ctx);
}

void FreeDepthFormat(BufferObject& surface, DrawableCore& drawable) {
  drawable.callbacks.free(surface.depthFormat);
  surface.depthFormat = nullptr;
  surface.releaseHook = nullptr;
}

}  // namespace

void DepthBuf16Init(GLContext& ctx) { DepthBufInit(ctx, kDepth16, 2); }
void DepthBuf32Init(GLContext& ctx) { DepthBufInit(ctx, kDepth32, 4); }

void DepthBufAttach(GLContext& ctx, BufferObject& surface) {
  DepthBuffer& depth = ctx.buffers.depth;
  if (!depth.Exists()) return;
  SwBufferAttach(depth, surface);
  MarkDirty(ctx, Dirty::kDepth | Dirty::kScissor);

  DepthFormat& format = depth;
  if (surface.depthFormat) {
    // A format with a different shift belongs to the other word layout and is not taken over.
    if (surface.depthFormat->depthShift == format.depthShift) format = *surface.depthFormat;
  } else if (void* memory = ctx.drawable->callbacks.allocate(sizeof format)) {
    surface.depthFormat = new (memory) DepthFormat(format);
    surface.releaseHook = FreeDepthFormat;
  }
}

void DepthBufDetach(GLContext& ctx) {
  DepthBuffer& depth = ctx.buffers.depth;
  // Writes the format back, so that a later context on the surface takes over its current values.
  if (depth.surface && depth.surface->depthFormat) *depth.surface->depthFormat = depth;
  SwBufferDetach(depth);
}

void ValidatePickDepthCompare(GLContext& ctx) {
  DepthBuffer& depth = ctx.buffers.depth;
  // GL_LEQUAL is GL_NEVER + 3, so with writing off on 32-bit words the index is 8 + 16 + 3 = 27.
  const unsigned group = (ctx.depth.writeMask ? 0 : kReadOnlyGroup) + (depth.bytesPerPixel > 2 ? kWideGroup : 0);
  depth.depthCompareProc = kDepthCompareTable[group + ctx.depth.func - GL_NEVER];
}

uint32_t DepthBufFetch(const DepthBuffer& buffer, int32_t x, int32_t y) {
  if (!buffer.Reach().Contains(x, y)) return 0;
  return buffer.bytesPerPixel == 2 ? *buffer.Address<uint16_t>(x, y)
                                   : *buffer.Address<uint32_t>(x, y) & buffer.depthMask;
}

uint32_t DepthBufLimit(const DepthBuffer& buffer, double z) {
  return static_cast<uint32_t>(Clamp<double>(z, 0, buffer.fullScaleZ));
}

uint32_t DepthBufFragmentZ(const GLContext& ctx, float windowZ) {
  return DepthBufLimit(ctx.buffers.depth, double{windowZ} * ctx.buffers.windowDepthScale);
}

uint32_t DepthBufClearValue(const GLContext& ctx) {
  const DepthBuffer& depth = ctx.buffers.depth;
  const double clearDepth = ToSingle(static_cast<float>(ctx.depth.clearValue));
  // Adding 0.5 rounds in fragment units, but the shift then truncates: on 16-bit words a clear
  // depth of 0.5 gives 0x7FFF8000, stored as 0x7FFF.
  return DepthBufStoredValue(depth, DepthBufLimit(depth, depth.fullScaleZ * clearDepth + 0.5)) & depth.depthMask;
}

void DepthBufFill(GLContext& ctx, uint32_t value, uint32_t mask) {
  if (mask == 0 || !ctx.buffers.depth.Exists()) return;
  ctx.drawable->fillMask = mask;
  SwBufferFill(ctx, ctx.buffers.depth, value);
}

void DepthBufClear(GLContext& ctx) {
  DepthBufFill(ctx, DepthBufClearValue(ctx), ctx.depth.writeMask ? kDepthWordBits : 0);
}

}  // namespace qm
