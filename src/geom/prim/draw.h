// What the drawing decomposers share: points and lines, and the call of an emitter for a run or an index list.
#pragma once

#include <type_traits>

#include "base/scoped_value.h"
#include "geom/packed_color.h"
#include "geom/prim/decompose.h"
#include "geom/prim/walk.h"

namespace qm {

template <bool kFlat = false>
void EmitTriangles(GLContext& ctx, Primitive primitive, Run run, uint32_t count) {
  (kFlat ? ctx.batch.procs.triEmitRangeFlat : ctx.batch.procs.triEmitRange)(ctx, primitive, run.first, count);
}

template <bool kFlat = false>
void EmitTriangles(GLContext& ctx, Primitive primitive, const uint32_t* indices, uint32_t count) {
  (kFlat ? ctx.batch.procs.triEmitIndexedFlat : ctx.batch.procs.triEmitIndexed)(ctx, primitive, indices, count);
}

// While it lives, whatever draws a face from the batch gives each vertex the colours of the provoking one.
class ProvokingColors {
 public:
  template <class Vertices>
  ProvokingColors(VertexBatch& batch, Vertices face, uint32_t count, uint32_t provoking)
      : format_(batch.vertexFormatCode, batch.vertexFormatCode), specular_(batch.frontSpecular, batch.frontSpecular) {
    if (batch.vertexFormatCode.Has(VertexFormat::kConstantColor)) return;
    batch.vertexFormatCode.Set(VertexFormat::kConstantColor);
    batch.constantColor = batch.frontColors[provoking];
    if (!batch.modeBits.Has(DrawMode::kSeparateSpecular)) return;

    // The chip gets a specular word with every vertex, because its top byte is the vertex's own fog factor.
    uint32_t* flat = batch.buffers->flatSpecularBuffer.data();
    batch.constantSpecular = batch.frontSpecular[provoking];
    for (uint32_t i = 0; i < count; ++i)
      flat[face[i]] = WithFogByte(batch.constantSpecular, FogByteOf(batch.frontSpecular[face[i]]));
    batch.frontSpecular = flat;
  }

 private:
  ScopedValue<VertexFormatCode> format_;
  ScopedValue<uint32_t*> specular_;
};

// For GL_POINTS and the three line modes.
template <class Vertices>
void DrawPointsOrLines(GLContext& ctx, GLenum mode, Vertices vertices, uint32_t count) {
  const PipelineProcs& procs = ctx.batch.procs;
  if (mode == GL_POINTS) {
    for (uint32_t i = 0; i < count; ++i) procs.batchPointProc(ctx, vertices[i]);
    return;
  }
  if constexpr (std::is_same_v<Vertices, Run>) {
    if (mode == GL_LINE_STRIP && count >= 2) return PrimLineStripMerged(ctx, vertices.first, count);
  }
  ForEachLine(ctx, mode, vertices, count, [&](uint32_t a, uint32_t b) { procs.batchLineProc(ctx, a, b); });
}

}  // namespace qm
