// The culling decomposers, which take polygons one at a time through facing, offset, flat shading and polygon mode.
#include <cmath>

#include "base/scoped_value.h"
#include "geom/facing.h"
#include "geom/prim/draw.h"
#include "geom/vertex/begin_end.h"
#include "icd/context_procs.h"

namespace qm {
namespace {

// Draws polygons singly when facing, polygon mode or depth offset can differ from one to the next.
// The entry points turn a run or an index list into Polygon values, which pass through
// PrimPolygonCull for facing and face colours, DrawWithOffset for depth, DrawShaded for flat
// colour, and DrawInMode, which emits triangles, lines or points. Each step changes the shared
// batch through scoped values, so the next polygon finds it as it was. Points and lines skip these
// steps.
constexpr float kSmallestSlopedArea = 0.001f;

// A convex face whose first vertex is the provoking one.
template <class Vertices>
struct Polygon {
  Vertices v;
  // Must be at least 3 wherever facing or offset is worked out, since both read the first three
  // vertices.
  uint32_t count;
  Primitive fillAs;
};

// The slope is the larger of the depth changes per pixel in x and y. Edges (4, 0, 2) and (0, 4, 1)
// give an area of -16 and slopes of 0.5 in x and 0.25 in y, so 0.5 is multiplied by the factor.
float PolygonOffset(const GLContext& ctx, const Vec4& base, const Vec4& second, const Vec4& third) {
  const Vec4 d1 = second - base, d2 = third - base;
  const float area = d1.y * d2.x - d2.y * d1.x;
  // The negated test also catches a NaN area. A nearly edge-on polygon gets no offset at all, not
  // even the constant part.
  if (!(std::fabs(area) >= kSmallestSlopedArea)) return 0;
  const float slope = Max(std::fabs((d1.z * d2.x - d2.z * d1.x) / area), std::fabs((d2.z * d1.y - d1.z * d2.y) / area));
  const float unit = HwPolygonOffsetResolution(ctx) * ctx.buffers.depth.offsetUnitScale;
  return unit * ctx.polygon.offsetUnits + slope * ctx.polygon.offsetFactor;
}

template <bool kFlat, class Vertices>
void DrawInMode(GLContext& ctx, const Polygon<Vertices>& polygon, GLenum polygonMode) {
  const auto [v, count, fillAs] = polygon;
  if (polygonMode == GL_FILL) return EmitTriangles<kFlat>(ctx, fillAs, v, count);

  const VertexBatch& batch = ctx.batch;
  // The stipple restarts once per polygon, so the pattern runs on from edge to edge round the
  // outline.
  if (polygonMode == GL_LINE) RestartStipple(ctx);
  for (uint32_t i = 0; i < count; ++i) {
    // The flag of a vertex governs the edge that starts there, and the last vertex starts the edge
    // that closes the outline.
    if (!batch.edgeFlagsOut[v[i]]) continue;
    if (polygonMode == GL_LINE)
      batch.procs.batchLineProc(ctx, v[i], v[i + 1 == count ? 0 : i + 1]);
    else
      batch.procs.batchPointProc(ctx, v[i]);
  }
}

template <class Vertices>
void DrawShaded(GLContext& ctx, const Polygon<Vertices>& polygon, GLenum polygonMode) {
  if (!ctx.batch.modeBits.Has(DrawMode::kFlat)) return DrawInMode<false>(ctx, polygon, polygonMode);
  // Must outlive the draw call below, because its destructor puts the vertex format and specular
  // pointer back.
  const ProvokingColors colors(ctx.batch, polygon.v, polygon.count, polygon.v[0]);
  DrawInMode<true>(ctx, polygon, polygonMode);
}

// The offset goes into a copy of the window coordinates, so that a vertex that other polygons share keeps its depth.
template <class Vertices>
void DrawWithOffset(GLContext& ctx, const Polygon<Vertices>& polygon, GLenum polygonMode) {
  VertexBatch& batch = ctx.batch;
  if (!batch.modeBits.Has(DrawMode::kOffset) || !ctx.enables.Has(OffsetEnableOf(polygonMode)))
    return DrawShaded(ctx, polygon, polygonMode);

  const Vertices v = polygon.v;
  const Vec4* window = batch.windowCoords;
  const float offset = PolygonOffset(ctx, window[v[0]], window[v[1]], window[v[2]]);
  // A polygon whose offset is infinite or NaN is not drawn.
  if (!IsFinite(offset)) return;
  Vec4* shifted = batch.buffers->offsetWindowBuffer.data();
  for (uint32_t i = 0; i < polygon.count; ++i) {
    // Entries keep their batch numbering, so the same indices work on the copy, but only this
    // polygon's entries are filled in.
    shifted[v[i]] = window[v[i]];
    shifted[v[i]].z += offset;
  }
  const ScopedValue coords(batch.windowCoords, shifted);
  DrawShaded(ctx, polygon, polygonMode);
}

// Where the two faces are drawn alike, the chip or the triangle procedure culls.
template <class Vertices>
void PrimPolygonCull(GLContext& ctx, const Polygon<Vertices>& polygon) {
  VertexBatch& batch = ctx.batch;
  // Stays true for both faces when neither bit is set, since both are then filled and share the
  // front colours.
  bool front = true;
  if (batch.modeBits.Any(DrawMode::kUnfilled | DrawMode::kTwoSided)) {
    const Vec4* window = batch.windowCoords;
    front = IsFrontFacing(ctx, window[polygon.v[0]], window[polygon.v[1]], window[polygon.v[2]]);
    if (IsCulledFace(ctx, front)) return;
  }
  if (front) return DrawWithOffset(ctx, polygon, ctx.polygon.frontMode);

  // The drawing code reads the front arrays, so a back face is drawn by pointing them at the back
  // ones. Where there is no back array, the front one stays.
  const ScopedValue colors(batch.frontColors, batch.backColors ? batch.backColors : batch.frontColors);
  const ScopedValue specular(batch.frontSpecular, batch.backSpecular ? batch.backSpecular : batch.frontSpecular);
  DrawWithOffset(ctx, polygon, ctx.polygon.backMode);
}

void PrimTriangleCull(GLContext& ctx, uint32_t a, uint32_t b, uint32_t provoking) {
  // Moving the last vertex to the front is a rotation, which keeps the winding that the facing
  // test relies on.
  const uint32_t corners[] = {provoking, a, b};
  PrimPolygonCull<const uint32_t*>(ctx, {corners, 3, Primitive::kTriangles});
}

void PrimQuadCull(GLContext& ctx, const Quad& quad) {
  const uint32_t corners[] = {quad[3], quad[0], quad[1], quad[2]};
  PrimPolygonCull<const uint32_t*>(ctx, {corners, 4, Primitive::kFan});
}

template <class Vertices>
void DecomposeCull(GLContext& ctx, GLenum mode, Vertices vertices, uint32_t count) {
  if (PrimClassOf(mode) != PrimitiveClass::kPolygons) return DrawPointsOrLines(ctx, mode, vertices, count);
  // A GL_POLYGON already starts with its provoking vertex, so it needs no reordering.
  if (mode == GL_POLYGON) return PrimPolygonCull<Vertices>(ctx, {vertices, count, Primitive::kFan});
  if (mode == GL_QUADS || mode == GL_QUAD_STRIP)
    return ForEachQuad(mode, vertices, count, [&](const Quad& quad) { PrimQuadCull(ctx, quad); });
  ForEachTriangle(mode, vertices, count, [&](uint32_t a, uint32_t b, uint32_t c) { PrimTriangleCull(ctx, a, b, c); });
}

}  // namespace

void PrimDecomposeRunCull(GLContext& ctx, GLenum mode, uint32_t first, uint32_t count) {
  DecomposeCull(ctx, mode, Run{first}, count);
}

void PrimDecomposeIndexedCull(GLContext& ctx, GLenum mode, const uint32_t* indices, uint32_t count) {
  DecomposeCull(ctx, mode, indices, count);
}

}  // namespace qm
