// The road from the batch to the context's point, line and triangle procedures, for what the chip does not draw.
#pragma once

#include <cstdint>

#include "geom/vertex.h"
#include "wire/packets.h"

namespace qm {

struct GLContext;

// Fill a record from a batch vertex. Fields for which the batch has nothing are left as they are.
void VtxToVertex(const GLContext& ctx, Vertex& out, uint32_t index);
void VtxColorsToVertex(const GLContext& ctx, Vertex& out, uint32_t index);

// Stand in for the batch's emitters. The triangle forms always draw a fan.
void PrimFallbackTriangles(GLContext& ctx, Primitive primitive, uint32_t first, uint32_t count);
void PrimFallbackTrianglesIndexed(GLContext& ctx, Primitive primitive, const uint32_t* indices, uint32_t count);
void PrimFallbackLine(GLContext& ctx, uint32_t i0, uint32_t i1);
void PrimFallbackPoint(GLContext& ctx, uint32_t index);

}  // namespace qm
