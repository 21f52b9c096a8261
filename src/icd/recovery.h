// Catching up with the window at the start of an access. These routines resize and rebind buffers, which takes
// IcdMutex, so the caller holds no bit of the lock page. It may be in the middle of a drawing command: whatever they
// make dirty is validated before they return, and the begin mode stays as it was.
#pragma once

#include "core/context.h"
#include "icd/drawable_core.h"

namespace qm {

// Whether the buffers have changed, or may have, since the context last looked.
inline bool HwBuffersAreStale(const GLContext& ctx) {
  return ctx.access.refreshPending || ctx.access.mappedGeneration != ctx.drawable->generation;
}

// Brings the buffers to the window's size and the display's depth. False when they cannot be had.
[[nodiscard]] bool HwRefreshBuffers(GLContext& ctx);

void HwRestoreLostSurfaces(GLContext& ctx);

// Refreshes the visible rectangles if the window is where it was, and follows it if not.
bool HwWindowIsUnmoved(GLContext& ctx);

}  // namespace qm
