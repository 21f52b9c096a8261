// The loops that run the chain of a span over its rows.
#pragma once

#include "soft/pixel/span.h"

namespace qm {

// Each takes a span that is clipped and has its chain, and returns false after GL_OUT_OF_MEMORY. Those that touch the
// frame buffer run inside the hardware lock.
bool PixConvertRows(GLContext& ctx, PixelSpan& span);
bool PixReadRows(GLContext& ctx, PixelSpan& span);
bool PixDrawRows(GLContext& ctx, PixelSpan& span);

// Gives the result of a copy through a temporary image, however source and destination overlap.
bool PixCopyRows(GLContext& ctx, PixelSpan& span);

}  // namespace qm
