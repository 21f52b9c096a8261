// Which parts of a drawable can be seen: as rectangles for the chip, and as the ownership mask for software.
// With `paint` the mask is drawn as well. When memory or the clip list cannot be had, the old answer stays.
#pragma once

#include <cstdint>

#include "os/win32.h"

namespace qm {

struct Drawable;
struct DrawableCore;

void SurfSetBounds(DrawableCore& core, int32_t x, int32_t y, int32_t width, int32_t height);

// Asks the window's clipper. Without one, all of the bounds count as visible.
void SurfSetClipList(Drawable& drawable, bool paint);

// The same, only if the window's clip list or the bounds have changed.
void SurfRefreshVisibleRects(Drawable& drawable);

void SurfClearVisibleRects(Drawable& drawable);

inline RECT* RectsOf(RGNDATA& region) { return reinterpret_cast<RECT*>(&region.rdh + 1); }

}  // namespace qm
