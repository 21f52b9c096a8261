/*
 * Puts single fragments through the clip box and the enabled tests before they reach the draw
 * buffers. FragPickStoreProcs selects one of eight compiled variants of the tested path, which
 * ends in `plainStore`, so both pointers are set together. The alpha test looks its result up in a
 * table, which has to be rebuilt when the function, the reference or the alpha scale changes.
 */
#include "soft/fragment/fragment.h"

#include "base/make_table.h"
#include "base/rounding.h"
#include "core/context.h"
#include "soft/buffer/comparison.h"
#include "soft/buffer/depth_buffer.h"
#include "soft/buffer/stencil_buffer.h"

namespace qm {
namespace {

constexpr unsigned kTestAlpha = 1, kTestStencil = 2, kTestDepth = 4;

template <unsigned kTests>
void FragStore(GLContext& ctx, ColorBuffer& buffer, const Fragment& fragment) {
  constexpr bool kAlpha = kTests & kTestAlpha, kStencil = kTests & kTestStencil, kDepth = kTests & kTestDepth;
  const int32_t x = fragment.x, y = fragment.y;
  const StencilBuffer& stencil = ctx.buffers.stencil;

  if (!ctx.clipBox.Contains(x, y)) return;
  // The depth buffer's reach bounds the stencil test too, even with the depth test off.
  if ((kStencil || kDepth) && !ctx.buffers.depth.Reach().Contains(x, y)) return;
  if (kAlpha && !SwAlphaTest(ctx.buffers, fragment.color.a)) return;
  if (kStencil && !StencilBufTest(stencil, x, y)) return;
  const bool passed = !kDepth || DepthBufTest(ctx.buffers.depth, x, y, fragment.z);
  // A fragment that fails the depth test still updates the stencil, so this comes before the store
  // is decided. Without a depth test `passed` is true and the pass table applies.
  if (kStencil) StencilBufApplyOp(stencil, passed ? stencil.zPassTable : stencil.zFailTable, x, y);
  if (passed) ctx.procs.plainStore(ctx, buffer, fragment);
}

constexpr auto kFragStoreTable = MakeTable<8>([]<unsigned kTests> { return &FragStore<kTests>; });

void FragStoreBothBuffers(GLContext& ctx, ColorBuffer&, const Fragment& fragment) {
  BufferState& buffers = ctx.buffers;
  buffers.front.storePixel(ctx, buffers.front, fragment);
  buffers.back.storePixel(ctx, buffers.back, fragment);
}

uint32_t AlphaIndex(const BufferState& buffers, float alpha) {
  // Clamped while still a float, since converting a negative value to unsigned is undefined.
  return static_cast<uint32_t>(Clamp<float>(ToSingle(alpha * buffers.alphaTestScale), 0, kAlphaTestTableSize - 1));
}

}  // namespace

// With GL_NONE the draw record's write mask is 0, so its store does nothing.
void FragPickStoreProcs(GLContext& ctx) {
  const Flags<Derived> flags = ctx.derivedFlags;
  const unsigned tests = (flags.Has(Derived::kAlphaTest) ? kTestAlpha : 0) |
                         (flags.Has(Derived::kStencilTest) ? kTestStencil : 0) |
                         (flags.Has(Derived::kDepthTest) ? kTestDepth : 0);
  const bool both = ctx.buffers.bothBuffers;
  ctx.procs.plainStore = both ? FragStoreBothBuffers : ctx.buffers.drawBufferRecord->storePixel;
  // Two draw buffers use the table even without tests: entry 0 still clips, which
  // FragStoreBothBuffers does not.
  ctx.procs.fragStore = tests != 0 || both ? kFragStoreTable[tests] : ctx.procs.plainStore;
}

void SwBuildAlphaTestTable(GLContext& ctx) {
  BufferState& buffers = ctx.buffers;
  // The reference is turned into an index just as a fragment's alpha is, so equal values meet in
  // the same entry.
  const uint32_t reference = AlphaIndex(buffers, ToSingle(buffers.front.maxFloat.a * ctx.fragment.alphaReference));
  for (uint32_t i = 0; i < buffers.alphaTestTable.size(); ++i) {
    buffers.alphaTestTable[i] = Passes(ctx.fragment.alphaFunc, i, reference);
  }
}

bool SwAlphaTest(const BufferState& buffers, float alpha) { return buffers.alphaTestTable[AlphaIndex(buffers, alpha)]; }

}  // namespace qm
