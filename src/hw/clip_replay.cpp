// Drawing into the front buffer of a window that others overlap. The chip has one scissor rectangle, so each primitive
// is drawn once for every visible rectangle.
#include "hw/emit.h"
#include "hw/scissor.h"
#include "icd/command_buffer.h"
#include "icd/drawable_core.h"

namespace qm {
namespace {

template <class Draw>
void ForEachVisibleRect(GLContext& ctx, Draw draw) {
  RegisterShadow& shadow = ctx.hw.shadow;
  const Rect scissor = HwScissorRect(ctx);
  for (uint32_t i = 0; i < ctx.drawable->visibleRectCount; ++i) {
    const Rect visible = ctx.drawable->visibleRects[i].Intersection(scissor);
    if (visible.IsEmpty()) continue;
    HwStoreScissor(ctx, visible);
    HwQueueWords(ctx, kSyncWord, RegisterWritePacket(RegScissorMin, 2), shadow.Get(RegScissorMin),
                 shadow.Get(RegScissorMax));
    draw();
  }
  shadow.MarkScissorStale();
}

}  // namespace

void HwDrawPerClipRect(GLContext& ctx, uint32_t mode, uint32_t first, uint32_t count) {
  ForEachVisibleRect(ctx, [&] { ctx.batch.procs.savedRunDecomposer(ctx, mode, first, count); });
}

void HwDrawPerClipRectIndexed(GLContext& ctx, uint32_t mode, const uint32_t* indices, uint32_t count) {
  ForEachVisibleRect(ctx, [&] { ctx.batch.procs.savedIndexDecomposer(ctx, mode, indices, count); });
}

}  // namespace qm
