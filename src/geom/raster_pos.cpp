// glRasterPos: one vertex goes through the pipeline and is kept instead of drawn.
#include "geom/raster_pos.h"

#include <cmath>

#include "core/command.h"
#include "geom/feedback/feedback.h"
#include "geom/generic_vertex.h"
#include "geom/pipeline/batch.h"
#include "geom/pipeline/stages.h"
#include "geom/vertex/begin_end.h"
#include "geom/vertex/components.h"
#include "geom/xform/viewport.h"

namespace qm {
namespace {

// Sends the raster position through the vertex pipeline as a batch of one vertex and keeps the
// result in the context. The glRasterPos entry points all lead to RasterPosSet, which sets the
// primitive class, validates, loads and processes the vertex, and then copies the results out of
// the batch. The fog distance is worked out separately, from the current fog coordinate or the
// eye-space depth.
float FogDistance(const GLContext& ctx, const Vec4& position) {
  if (ctx.fog.coordinateSource == GL_FOG_COORDINATE_EXT) return ctx.current.fogCoord;
  return std::fabs(XformPoint(ctx.matrices.modelview.Top().matrix, position).z);
}

void RasterPosSet(const Vec4& position, unsigned components) {
  GLContext& ctx = CurrentContext();
  // This comes before ValidateForCommand, so that the validation sees the new class. Between
  // glBegin and glEnd the class belongs to the open primitive and is left alone.
  if (!InsideBeginEnd(ctx) && PrimSetClass(ctx, PrimitiveClass::kRasterPos)) MarkDirty(ctx, Dirty::kFallback);
  if (!ValidateForCommand(ctx)) return;

  Vertex& vertex = ctx.rasterPos.vertex;
  vertex.objectPos = position;
  vertex.normal = ctx.current.normal;
  VtxLoadSingleVertex(ctx, position, components);
  ctx.rasterPos.valid = VtxProcessBatchNoSubmit(ctx);
  // A rejected vertex leaves the position invalid, with the window results of the earlier one
  // still in place.
  if (!ctx.rasterPos.valid) return;

  vertex.texCoord = ctx.current.texCoord;  // For the units that are not in effect.
  // Runs after the copy of the current texture coordinates, so that the processed ones replace
  // them for the units in effect.
  VtxToVertex(ctx, vertex, 0);
  vertex.eyeDistance = FogDistance(ctx, position);
  if (ctx.renderMode == GL_SELECT) SelectPoint(ctx, vertex);
}

}  // namespace

void RasterPosInitDefaults(GLContext& ctx) {
  // Replaces the whole state, so the window y must be set after it.
  RasterPosRestore(ctx, {});
  ctx.rasterPos.vertex.window.y = XformSurfaceToWindowY(ctx, 0);  // The mapping is its own inverse.
}

void RasterPosRestore(GLContext& ctx, const RasterPosState& saved) {
  ctx.rasterPos = saved;
  ctx.rasterPos.vertex.UseOwnColors();
}

// The last argument is the number of components the caller gave: glRasterPos2s(3, 4) passes (3, 4,
// 0, 1) with 2.
#define QM_RASTER_POS_ENTRIES(t, T)                                                            \
  void GLAPIENTRY glRasterPos2##t(T x, T y) { RasterPosSet(ToVec4(x, y), 2); }                 \
  void GLAPIENTRY glRasterPos3##t(T x, T y, T z) { RasterPosSet(ToVec4(x, y, z), 3); }         \
  void GLAPIENTRY glRasterPos4##t(T x, T y, T z, T w) { RasterPosSet(ToVec4(x, y, z, w), 4); } \
  void GLAPIENTRY glRasterPos2##t##v(const T* p) { RasterPosSet(ToVec4<2>(p), 2); }            \
  void GLAPIENTRY glRasterPos3##t##v(const T* p) { RasterPosSet(ToVec4<3>(p), 3); }            \
  void GLAPIENTRY glRasterPos4##t##v(const T* p) { RasterPosSet(ToVec4<4>(p), 4); }

QM_RASTER_POS_ENTRIES(s, GLshort)
QM_RASTER_POS_ENTRIES(i, GLint)
QM_RASTER_POS_ENTRIES(f, GLfloat)
QM_RASTER_POS_ENTRIES(d, GLdouble)

}  // namespace qm
