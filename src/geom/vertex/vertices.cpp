// glVertex and glRect.
#include "core/command.h"
#include "geom/vertex/begin_end.h"
#include "geom/vertex/components.h"

namespace qm {
namespace {

// The slot at `vertexCount` must be free, which callers ensure. The attribute copy runs here, so
// later attribute calls do not alter a vertex already queued.
QM_INLINE void AppendVertex(GLContext& ctx, const Vec4& position, SizeBit size) {
  VertexBatch& batch = ctx.batch;
  const uint32_t index = batch.vertexCount++;
  batch.positionSizeBits.Set(size);
  batch.buffers->positionBuffer[index] = position;
  batch.procs.attribCopyProc(ctx, index);
}

// Apart from QueueVertex, so that the common case needs no stack frame.
[[gnu::noinline]] void AppendBeyondLimit(GLContext& ctx, float x, float y, float z, float w, SizeBit size) {
  // glEnd sets the limit to 0, so a glVertex outside a primitive also arrives here and is dropped
  // without an error.
  if (!InsideBeginEnd(ctx)) return;
  // Lowers `vertexCount` to the carried vertices, so after a full triangle strip batch the new
  // vertex lands at index 2.
  PrimFlushVertices(ctx);
  AppendVertex(ctx, {x, y, z, w}, size);
}

QM_INLINE void QueueVertex(const Vec4& position, SizeBit size) {
  GLContext& ctx = CurrentContext();
  // One comparison covers both a full batch and a call outside glBegin and glEnd.
  if (ctx.batch.vertexCount >= ctx.batch.vertexLimit) [[unlikely]]
    return AppendBeyondLimit(ctx, position.x, position.y, position.z, position.w, size);
  AppendVertex(ctx, position, size);
}

// `corners` packs two opposite corners as x1, y1, x2, y2. The quad goes round by way of (x2, y1),
// so (0, 0) and (2, 1) give a counterclockwise quad, and swapping the x values alone reverses the
// winding.
void PrimRectAsQuad(const Vec4& corners) {
  GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  const auto [x1, y1, x2, y2] = corners;
  // Going through the live table uses whichever entries are installed now, as if the application
  // had made the calls.
  const DispatchTable& live = ctx.dispatch.live;
  live.glBegin(GL_QUADS);
  live.glVertex2f(x1, y1);
  live.glVertex2f(x2, y1);
  live.glVertex2f(x2, y2);
  live.glVertex2f(x1, y2);
  live.glEnd();
}

}  // namespace

// glRect borrows ToVec4 to convert its four numbers, so there the last two are x2 and y2, not z
// and w.
#define QM_VERTEX_ENTRIES(t, T)                                                                              \
  void GLAPIENTRY glVertex2##t(T x, T y) { QueueVertex(ToVec4(x, y), SizeBit::kPosition2); }                 \
  void GLAPIENTRY glVertex3##t(T x, T y, T z) { QueueVertex(ToVec4(x, y, z), SizeBit::kPosition3); }         \
  void GLAPIENTRY glVertex4##t(T x, T y, T z, T w) { QueueVertex(ToVec4(x, y, z, w), SizeBit::kPosition4); } \
  void GLAPIENTRY glVertex2##t##v(const T* p) { QueueVertex(ToVec4<2>(p), SizeBit::kPosition2); }            \
  void GLAPIENTRY glVertex3##t##v(const T* p) { QueueVertex(ToVec4<3>(p), SizeBit::kPosition3); }            \
  void GLAPIENTRY glVertex4##t##v(const T* p) { QueueVertex(ToVec4<4>(p), SizeBit::kPosition4); }            \
  void GLAPIENTRY glRect##t(T x1, T y1, T x2, T y2) { PrimRectAsQuad(ToVec4(x1, y1, x2, y2)); }              \
  void GLAPIENTRY glRect##t##v(const T* p, const T* q) { PrimRectAsQuad(ToVec4(p[0], p[1], q[0], q[1])); }

QM_VERTEX_ENTRIES(s, GLshort)
QM_VERTEX_ENTRIES(i, GLint)
QM_VERTEX_ENTRIES(f, GLfloat)
QM_VERTEX_ENTRIES(d, GLdouble)

}  // namespace qm
