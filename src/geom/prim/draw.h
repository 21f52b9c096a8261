// What the drawing decomposers share: points and lines, and the call of an emitter for a run or an index list.
#pragma once

#include <type_traits>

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

// While it lives, whatever draws from the batch gives every vertex the colours of the provoking one.
class ProvokingColors {
 public:
  ProvokingColors(VertexBatch& batch, uint32_t provoking)
      : format_(batch.vertexFormatCode), wasConstant_(format_.Has(VertexFormat::kConstantColor)) {
    if (wasConstant_) return;
    format_.Set(VertexFormat::kConstantColor);
    batch.constantColor = batch.frontColors[provoking];
    if (batch.frontSpecular) batch.constantSpecular = batch.frontSpecular[provoking];
  }
  ~ProvokingColors() { format_.Assign(VertexFormat::kConstantColor, wasConstant_); }
  ProvokingColors(const ProvokingColors&) = delete;
  ProvokingColors& operator=(const ProvokingColors&) = delete;

 private:
  VertexFormatCode& format_;
  const bool wasConstant_;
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
