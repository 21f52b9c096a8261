// The decomposers, which split a GL primitive into calls of the triangle emitters and the line and point procedures.
#pragma once

#include <cstdint>

#include "api/gl_enums.h"
#include "api/gl_types.h"
#include "core/enables.h"

namespace qm {

struct GLContext;

// Installs the pair of decomposers for the render mode and the batch's mode bits.
void PrimChooseDecomposers(GLContext& ctx);

// For polygons that need work one by one: culling, polygon modes, offset, two-sided lighting, software and feedback.
void PrimDecomposeRunCull(GLContext& ctx, GLenum mode, uint32_t first, uint32_t count);
void PrimDecomposeIndexedCull(GLContext& ctx, GLenum mode, const uint32_t* indices, uint32_t count);

// GL_SELECT: record a hit for each whole primitive that is not culled.
void PrimSelectRun(GLContext& ctx, GLenum mode, uint32_t first, uint32_t count);
void PrimSelectIndexed(GLContext& ctx, GLenum mode, const uint32_t* indices, uint32_t count);
void PrimSelectPoint(GLContext& ctx, uint32_t vertex);

// Draws a strip of at least two vertices, with each nearly straight run of one colour as a single line.
void PrimLineStripMerged(GLContext& ctx, uint32_t first, uint32_t count);

constexpr Enable OffsetEnableOf(GLenum polygonMode) {
  if (polygonMode == GL_FILL) return Enable::kPolygonOffsetFill;
  return polygonMode == GL_LINE ? Enable::kPolygonOffsetLine : Enable::kPolygonOffsetPoint;
}

}  // namespace qm
