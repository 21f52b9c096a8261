/*
 * Decides from the clip codes whether a transformed batch is drawn whole, clipped or dropped.
 * Primitives that need no clipping go to the decomposers in `batch.procs`, and the rest are broken
 * into points, lines and triangles for the clipper. There are two ways in, one for the queued
 * vertices in order and one for an index list, and both call BeginSubmission first, since it
 * settles the emitters and the place where clipping adds vertices. Quads and polygons cut into
 * triangles hide their inner edges by clearing edge flags for a moment.
 */
#include "geom/pipeline/submit.h"

#include <cstring>

#include "base/scoped_value.h"
#include "geom/clip/clip.h"
#include "geom/facing.h"
#include "geom/generic_vertex.h"
#include "geom/prim/strips.h"
#include "geom/prim/walk.h"
#include "geom/vertex/begin_end.h"

namespace qm {
namespace {

void UseForBothColorForms(PipelineProcs& procs, RangeEmitter range, IndexedEmitter indexed) {
  procs.triEmitRange = procs.triEmitRangeFlat = range;
  procs.triEmitIndexed = procs.triEmitIndexedFlat = indexed;
}

// The software fallback overrides every vertex format, and projective formats take the generic
// emitters. Otherwise the layout picks an entry, and the flat variants take the entry of the same
// layout with a constant colour.
void VtxChooseTriangleEmitters(GLContext& ctx) {
  PipelineProcs& procs = ctx.batch.procs;
  const VertexFormatCode format = ctx.batch.vertexFormatCode;
  if (ctx.hw.softwareFallback) return UseForBothColorForms(procs, PrimFallbackTriangles, PrimFallbackTrianglesIndexed);
  if (format.IsProjective()) return UseForBothColorForms(procs, DmaEmitGeneric, DmaEmitGenericIndexed);

  const DmaEmitterTable& table = ctx.capabilities.Has(Capability::k3DNow) ? kDmaEmittersMmx : kDmaEmitters;
  VertexLayout layout = format.Layout();
  procs.triEmitRange = table.range[layout.Index()];
  procs.triEmitIndexed = table.indexed[layout.Index()];
  layout.constantColor = true;
  procs.triEmitRangeFlat = table.range[layout.Index()];
  procs.triEmitIndexedFlat = table.indexed[layout.Index()];
}

void BeginSubmission(GLContext& ctx) {
  VertexBatch& batch = ctx.batch;
  // Reset on each submission, even when the emitters are still good, so vertices made by clipping
  // an earlier primitive are overwritten and do not pile up.
  batch.clipFreeIndex = batch.vertexCount;
  if (!batch.emittersDirty) return;
  VtxChooseTriangleEmitters(ctx);
  ClipChooseInterpolator(ctx);
  batch.emittersDirty = false;
}

// Codes of zero need no clipping. Polygons that cross only the side planes can also be drawn whole
// if each of their vertices lies in the guard band; a code from another plane or an undrawable
// vertex rules that out. `vertices` may be an index array or a Run, as both are read by subscript.
template <class Vertices>
bool CanSkipClipping(const GLContext& ctx, GLenum mode, uint32_t codesOr, Vertices vertices, uint32_t count) {
  if (codesOr == 0) return true;
  if ((codesOr & ~kClipSides) != 0 || PrimClassOf(mode) != PrimitiveClass::kPolygons || !VtxGuardBandApplies(ctx))
    return false;
  for (uint32_t i = 0; i < count; ++i)
    if (!InGuardBand(ctx.batch.windowCoords[vertices[i]])) return false;
  return true;
}

// Takes the edge that starts at a vertex out of the outline, while the guard lives.
class HiddenEdge {
 public:
  HiddenEdge(const VertexBatch& batch, uint32_t vertex, bool hide = true)
      : flag_(hide && batch.edgeFlagsOut ? batch.edgeFlagsOut[vertex] : unused_, 0) {}

 private:
  // Declared before `flag_`, which may refer to it and is initialised after it. It takes the write
  // when there is no flag to hide.
  uint8_t unused_ = 0;
  ScopedValue<uint8_t> flag_;
};

// Cuts the quad along the diagonal between a and c. In the first triangle that edge starts at c,
// in the second at a, so a different flag is cleared for each. The inner scope gives c its flag
// back before the second triangle, where the edge from c to d belongs to the outline.
void ClipQuad(GLContext& ctx, GLenum mode, const Quad& quad) {
  const auto [a, b, c, d] = quad;
  {
    const HiddenEdge diagonal(ctx.batch, c);
    if (mode == GL_QUADS)
      ClipTriangle(ctx, a, b, c, d);
    else
      ClipTriangle(ctx, b, c, a, d);
  }
  const HiddenEdge diagonal(ctx.batch, a);
  ClipTriangle(ctx, a, c, d);
}

// Draws a fan around the first vertex, hiding the spokes that are not part of the outline. With
// five vertices, i = 2 hides the edge 2-0, i = 3 hides 0-2 and 3-0, and i = 4 hides 0-3. The first
// vertex is passed again at the end because OpenGL takes a flat polygon's colour from it. Fewer
// than three vertices draw nothing.
template <class Vertices>
void ClipPolygon(GLContext& ctx, Vertices v, uint32_t count) {
  for (uint32_t i = 2; i < count; ++i) {
    const HiddenEdge fromHub(ctx.batch, v[0], i != 2);
    const HiddenEdge toHub(ctx.batch, v[i], i != count - 1);
    ClipTriangle(ctx, v[0], v[i - 1], v[i], v[0]);
  }
}

template <class Vertices>
void ClipPrimitives(GLContext& ctx, GLenum mode, Vertices vertices, uint32_t count) {
  VertexBatch& batch = ctx.batch;
  switch (mode) {
    case GL_POINTS:
      // Through the decomposer, which may be the replay for each clip rectangle.
      for (uint32_t i = 0; i < count; ++i) {
        const uint32_t point = vertices[i];
        // A point is either drawn or dropped, so one with any code set is simply left out.
        if (batch.clipCodes[point] == 0) batch.procs.indexDecomposer(ctx, GL_POINTS, &point, 1);
      }
      return;
    case GL_LINES:
    case GL_LINE_LOOP:
    case GL_LINE_STRIP:
      return ForEachLine(ctx, mode, vertices, count, [&](uint32_t a, uint32_t b) {
        // The walk has restarted the stipple where due, although the decomposer will see an independent line.
        const ScopedValue continuing(batch.stripContinues, true);
        ClipLine(ctx, a, b);
      });
    case GL_QUADS:
    case GL_QUAD_STRIP: return ForEachQuad(mode, vertices, count, [&](const Quad& quad) { ClipQuad(ctx, mode, quad); });
    case GL_POLYGON: return ClipPolygon(ctx, vertices, count);
    default:
      return ForEachTriangle(mode, vertices, count,
                             [&](uint32_t a, uint32_t b, uint32_t c) { ClipTriangle(ctx, a, b, c); });
  }
}

// Clipping appends to the result arrays, so those that are client memory are copied first.
void VtxUnshareBatchArrays(GLContext& ctx) {
  VertexBatch& batch = ctx.batch;
  BatchBuffers& buffers = *batch.buffers;
  // The copy also keeps HiddenEdge from writing to the application's flags.
  if (batch.edgeFlagsOut && batch.edgeFlagsOut != buffers.edgeFlagBuffer.data()) {
    std::memcpy(buffers.edgeFlagBuffer.data(), batch.edgeFlagsOut, batch.vertexCount);
    batch.edgeFlagsOut = buffers.edgeFlagBuffer.data();
  }
  for (unsigned slot = 0; slot < ctx.texture.unitsInEffectCount; ++slot) {
    const unsigned unit = ctx.texture.unitsInEffect[slot];
    float*& coords = batch.texCoordOut[slot];
    float* own = buffers.texCoordOutBuffer[slot].data();
    // Coordinates that already lie in one of the batch's own buffers can be appended to where they
    // are.
    if (coords == own || coords == buffers.texCoordBuffer[unit].data()) continue;
    std::memcpy(own, coords, batch.vertexCount * static_cast<size_t>(batch.texCoords[unit].stride));
    coords = own;
  }
}

void VtxSubmitIndexedTriangles(GLContext& ctx, const uint32_t* indices, uint32_t count) {
  const VertexBatch& batch = ctx.batch;
  const auto send = [&](const uint32_t* strip, uint32_t length) {
    batch.procs.indexDecomposer(ctx, GL_TRIANGLE_STRIP, strip, length);
  };
  // Drops culled triangles before strips are made of the rest. The facing comes from window
  // coordinates, which are usable here because the caller has found that no clipping is needed.
  const auto kept = [&](const uint32_t* t) {
    const Vec4* window = batch.windowCoords;
    return !IsCulledFace(ctx, IsFrontFacing(ctx, window[t[0]], window[t[1]], window[t[2]]));
  };
  if (ctx.enables.Has(Enable::kCullFace))
    JoinIntoStrips(indices, count, batch.buffers->stripBuffer, kept, send);
  else
    JoinIntoStrips(indices, count, batch.buffers->stripBuffer, KeepEveryTriangle, send);
}

}  // namespace

// One outlined face is enough to rule the guard band out, even if that face is culled.
bool VtxGuardBandApplies(const GLContext& ctx) {
  return ctx.batch.guardBandOk && ctx.polygon.frontMode != GL_LINE && ctx.polygon.backMode != GL_LINE;
}

// Draws the queued vertices in order, with Run{0} in the place of an index list. `clipOr` covers
// exactly these vertices, so the codes need not be gathered again as they are for an index list.
void VtxSubmitBatch(GLContext& ctx) {
  const VertexBatch& batch = ctx.batch;
  const GLenum mode = batch.primitiveMode;
  BeginSubmission(ctx);
  if (CanSkipClipping(ctx, mode, batch.clipOr, Run{0}, batch.vertexCount))
    batch.procs.runDecomposer(ctx, mode, 0, batch.vertexCount);
  else if (batch.clipOr != kClipAllOutside)
    ClipPrimitives(ctx, mode, Run{0}, batch.vertexCount);
  else if (PrimClassOf(mode) == PrimitiveClass::kLines)
    RestartStipple(ctx);  // for the sake of a later piece of the strip
}

void VtxSubmitIndexed(GLContext& ctx, GLenum mode, uint32_t count, const uint32_t* indices) {
  const VertexBatch& batch = ctx.batch;
  // An empty list must leave here: the AND below would keep all its bits.
  if (count == 0 || batch.clipOr == kClipAllOutside) return;
  BeginSubmission(ctx);

  uint32_t codesOr = 0;
  // `clipOr` speaks for the whole batch, while the indices may pick only some of it, so the codes
  // are gathered again for the vertices in use. A list that uses none of the outside vertices gets
  // 0 and is drawn whole. If all its vertices share a bit, they lie outside one plane and nothing
  // is drawn.
  if (batch.clipOr != 0) {
    uint32_t codesAnd = ~0u;
    for (uint32_t i = 0; i < count; ++i) {
      codesOr |= batch.clipCodes[indices[i]];
      codesAnd &= batch.clipCodes[indices[i]];
    }
    if (codesAnd != 0) return;
  }

  if (!CanSkipClipping(ctx, mode, codesOr, indices, count)) {
    // Has to come before clipping, which adds vertices to these arrays and clears edge flags in
    // them.
    VtxUnshareBatchArrays(ctx);
    ClipPrimitives(ctx, mode, indices, count);
  } else if (mode == GL_TRIANGLES) {
    // Separate triangles are joined into strips first, while other modes go to the decomposer as
    // they are.
    VtxSubmitIndexedTriangles(ctx, indices, count);
  } else {
    batch.procs.indexDecomposer(ctx, mode, indices, count);
  }
}

}  // namespace qm
