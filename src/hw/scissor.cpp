#include "hw/scissor.h"

#include "core/context.h"

namespace qm {

Rect HwScissorRect(const GLContext& ctx) {
  const ViewportState& viewport = ctx.viewport;
  const auto top = static_cast<int32_t>(
      Clamp<int64_t>(int64_t{ctx.surface.height} - viewport.y - viewport.height, INT32_MIN, INT32_MAX));
  const Rect& clip = ctx.clipBox;
  return clip.Intersection(Rect::FromSize(viewport.x, top, viewport.width, viewport.height));
}

void HwStoreScissor(GLContext& ctx, const Rect& rect) {
  constexpr Rect kReach{0, 0, kScissorRight.Max() + 1, kScissorBottom.Max() + 1};
  constexpr Rect kNothing{1, 1, 1, 1};  // Its minimum lies above its maximum.

  // The chip may only reach the pixels of its buffer: a front buffer ends at the display's edges.
  const ColorBuffer& buffer = *ctx.buffers.drawBufferRecord;
  Rect box = rect.Intersection(buffer.bounds).MovedBy(buffer.originX, buffer.originY).Intersection(kReach);
  if (box.IsEmpty()) box = kNothing;

  RegisterShadow& shadow = ctx.hw.shadow;
  shadow.Store(kScissorLeft, box.left);
  shadow.Store(kScissorTop, box.top);
  shadow.Store(kScissorRight, box.right - 1);
  shadow.Store(kScissorBottom, box.bottom - 1);
}

}  // namespace qm
