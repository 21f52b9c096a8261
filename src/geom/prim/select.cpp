// The decomposers of GL_SELECT, which record hits straight from the batch.
#include "geom/feedback/feedback.h"
#include "geom/prim/decompose.h"
#include "geom/prim/walk.h"
#include "geom/vertex/begin_end.h"

namespace qm {
namespace {

// Records selection hits from the window depths of the batch without drawing anything. Both entry
// points lead to Select, which breaks polygons into triangles, drops the culled ones and records
// the depth of every corner of the rest through PrimSelectPoint. Points and lines have no facing,
// so their vertices are recorded directly.
template <class Vertices>
void RecordHits(GLContext& ctx, Vertices vertices, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) PrimSelectPoint(ctx, vertices[i]);
}

void SelectBatchTriangle(GLContext& ctx, uint32_t a, uint32_t b, uint32_t c) {
  const Vec4* window = ctx.batch.windowCoords;
  if (!SelectIsCulled(ctx, window[a], window[b], window[c])) RecordHits(ctx, std::array{a, b, c}, 3);
}

template <class Vertices>
void Select(GLContext& ctx, GLenum mode, Vertices vertices, uint32_t count) {
  // An odd last vertex of GL_LINES forms no line, so five vertices record four hits.
  if (PrimClassOf(mode) != PrimitiveClass::kPolygons)
    return RecordHits(ctx, vertices, mode == GL_LINES ? count - count % 2 : count);
  const auto triangle = [&](uint32_t a, uint32_t b, uint32_t c) { SelectBatchTriangle(ctx, a, b, c); };
  // A quad is culled as two separate triangles, corners 0, 1, 2 and 0, 2, 3.
  if (mode == GL_QUADS || mode == GL_QUAD_STRIP)
    ForEachQuad(mode, vertices, count, [&](const Quad& quad) { ForEachTriangle(GL_TRIANGLE_FAN, quad, 4, triangle); });
  else
    ForEachTriangle(mode, vertices, count, triangle);
}

}  // namespace

void PrimSelectPoint(GLContext& ctx, uint32_t vertex) { SelectRecordHit(ctx, ctx.batch.windowCoords[vertex].z); }

void PrimSelectRun(GLContext& ctx, GLenum mode, uint32_t first, uint32_t count) {
  Select(ctx, mode, Run{first}, count);
}

void PrimSelectIndexed(GLContext& ctx, GLenum mode, const uint32_t* indices, uint32_t count) {
  Select(ctx, mode, indices, count);
}

}  // namespace qm
