// Opening and closing a primitive, and drawing a long one in pieces.
#pragma once

#include <cstdint>

#include "api/gl_enums.h"
#include "geom/batch_state.h"

namespace qm {

constexpr bool IsPrimitiveMode(GLenum mode) { return mode <= GL_POLYGON; }

constexpr PrimitiveClass PrimClassOf(GLenum mode) {
  if (mode == GL_POINTS) return PrimitiveClass::kPoints;
  return mode <= GL_LINE_STRIP ? PrimitiveClass::kLines : PrimitiveClass::kPolygons;
}

// With fewer vertices a primitive draws nothing.
constexpr uint32_t PrimMinimumVertices(GLenum mode) {
  if (mode == GL_POINTS) return 1;
  if (mode <= GL_LINE_STRIP) return 2;
  return mode == GL_QUADS || mode == GL_QUAD_STRIP ? 4 : 3;
}

// Asks for a validation when the class is another than the last primitive's, and tells whether it was.
bool PrimSetClass(GLContext& ctx, PrimitiveClass primitiveClass);

// Draws a full batch of the open primitive, and keeps the vertices that the rest of the primitive needs.
void PrimFlushVertices(GLContext& ctx);

}  // namespace qm
