// What validation calls to fit the software rasterizer to the state. Each reads the derived flags and the draw buffer.
#pragma once

namespace qm {

struct GLContext;

// Run after the colour records have picked their stores.
void ValidatePickSpanProcs(GLContext& ctx);

// These fill the context's triangle, line and point slots, in feedback and selection mode too.
void ValidatePickTriangleProc(GLContext& ctx);
void ValidatePickLineProc(GLContext& ctx);
void ValidatePickPointProc(GLContext& ctx);

}  // namespace qm
