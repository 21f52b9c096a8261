// Clipping of the batch's triangles and lines. Vertices that clipping makes go into the slots behind the batch, and
// last until the next primitive is clipped. What is left of a primitive goes to the batch's index-list decomposer.
#pragma once

#include <cstdint>

namespace qm {

struct GLContext;

// Chooses the batch's `clipInterpolator` for the vertex layout in force.
void ClipChooseInterpolator(GLContext& ctx);

// Under flat shading the triangle takes the colours of `provoking`, which need not be one of its corners.
void ClipTriangle(GLContext& ctx, uint32_t i0, uint32_t i1, uint32_t i2, uint32_t provoking);
inline void ClipTriangle(GLContext& ctx, uint32_t i0, uint32_t i1, uint32_t i2) { ClipTriangle(ctx, i0, i1, i2, i2); }

// What is left of the segment reaches the decomposer as GL_LINES, with the colours of `i1` under flat shading.
void ClipLine(GLContext& ctx, uint32_t i0, uint32_t i1);

}  // namespace qm
