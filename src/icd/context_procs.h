// Procedures of a context that follow its drawable, for validation and the viewport commands.
#pragma once

namespace qm {

struct DispatchTable;
struct GLContext;

// Sizes the buffers to the window, and finds out again whether the viewport lies inside the clip box. False when the
// buffers cannot be had. The second form also recomputes the viewport transform.
bool CtxRefreshDrawable(GLContext& ctx);
bool CtxRefreshDrawableViewport(GLContext& ctx);

bool CtxDisplayNotPaletted(GLContext& ctx);

// The depth step that the triangle decomposers use for polygon offset.
float HwPolygonOffsetResolution(const GLContext& ctx);

// Has the runtime reload the calling thread's dispatch from `table`.
void IcdNotifyProcTable(GLContext& ctx, const DispatchTable& table);

}  // namespace qm
