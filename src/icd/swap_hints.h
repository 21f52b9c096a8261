// The rectangles that glAddSwapHintRectWIN collects for a drawable, as Windows region data.
#pragma once

#include <cstdint>

namespace qm {

struct Drawable;
struct DrawableCore;

[[nodiscard]] bool SurfCreateSwapHints(Drawable& drawable);

// Takes GL window coordinates. The hint is dropped when there is no memory for it.
void SurfAddClipRect(DrawableCore& core, int32_t x, int32_t y, int32_t width, int32_t height);

}  // namespace qm
