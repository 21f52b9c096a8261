// glRasterPos: one vertex goes through the pipeline and is kept instead of drawn.
#include "geom/raster_pos.h"

#include <cmath>

#include "core/command.h"
#include "geom/feedback/feedback.h"
#include "geom/generic_vertex.h"
#include "geom/pipeline/batch.h"
#include "geom/vertex/components.h"
#include "geom/xform/viewport.h"

namespace qm {
namespace {

float FogDistance(const GLContext& ctx, const Vec4& position) {
  if (ctx.fog.coordinateSource == GL_FOG_COORDINATE_EXT) return ctx.current.fogCoord;
  return std::fabs(XformPoint(ctx.matrices.modelview.Top().matrix, position).z);
}

void RasterPosSet(const Vec4& position, unsigned components) {
  GLContext& ctx = CurrentContext();
  if (!InsideBeginEnd(ctx) && ctx.batch.primitiveClass != PrimitiveClass::kRasterPos) {
    ctx.batch.primitiveClass = PrimitiveClass::kRasterPos;
    MarkDirty(ctx, Dirty::kPrimitiveClass | Dirty::kFallback);
  }
  if (!ValidateForCommand(ctx)) return;

  Vertex& vertex = ctx.rasterPos.vertex;
  vertex.objectPos = position;
  vertex.normal = ctx.current.normal;
  VtxLoadSingleVertex(ctx, position, components);
  ctx.rasterPos.valid = VtxProcessBatchNoSubmit(ctx);
  if (!ctx.rasterPos.valid) return;

  vertex.texCoord = ctx.current.texCoord;  // For the units that are not in effect.
  VtxToVertex(ctx, vertex, 0);
  vertex.eyeDistance = FogDistance(ctx, position);
  if (ctx.renderMode == GL_SELECT) SelectPoint(ctx, vertex);
}

}  // namespace

void RasterPosInitDefaults(GLContext& ctx) {
  RasterPosRestore(ctx, {});
  ctx.rasterPos.vertex.window.y = XformSurfaceToWindowY(ctx, 0);  // The mapping is its own inverse.
}

void RasterPosRestore(GLContext& ctx, const RasterPosState& saved) {
  ctx.rasterPos = saved;
  ctx.rasterPos.vertex.UseOwnColors();
}

void GLAPIENTRY glRasterPos2d(GLdouble x, GLdouble y) { RasterPosSet(ToVec4(x, y), 2); }
void GLAPIENTRY glRasterPos2dv(const GLdouble* v) { RasterPosSet(ToVec4<2>(v), 2); }
void GLAPIENTRY glRasterPos2f(GLfloat x, GLfloat y) { RasterPosSet(ToVec4(x, y), 2); }
void GLAPIENTRY glRasterPos2fv(const GLfloat* v) { RasterPosSet(ToVec4<2>(v), 2); }
void GLAPIENTRY glRasterPos2i(GLint x, GLint y) { RasterPosSet(ToVec4(x, y), 2); }
void GLAPIENTRY glRasterPos2iv(const GLint* v) { RasterPosSet(ToVec4<2>(v), 2); }
void GLAPIENTRY glRasterPos2s(GLshort x, GLshort y) { RasterPosSet(ToVec4(x, y), 2); }
void GLAPIENTRY glRasterPos2sv(const GLshort* v) { RasterPosSet(ToVec4<2>(v), 2); }

void GLAPIENTRY glRasterPos3d(GLdouble x, GLdouble y, GLdouble z) { RasterPosSet(ToVec4(x, y, z), 3); }
void GLAPIENTRY glRasterPos3dv(const GLdouble* v) { RasterPosSet(ToVec4<3>(v), 3); }
void GLAPIENTRY glRasterPos3f(GLfloat x, GLfloat y, GLfloat z) { RasterPosSet(ToVec4(x, y, z), 3); }
void GLAPIENTRY glRasterPos3fv(const GLfloat* v) { RasterPosSet(ToVec4<3>(v), 3); }
void GLAPIENTRY glRasterPos3i(GLint x, GLint y, GLint z) { RasterPosSet(ToVec4(x, y, z), 3); }
void GLAPIENTRY glRasterPos3iv(const GLint* v) { RasterPosSet(ToVec4<3>(v), 3); }
void GLAPIENTRY glRasterPos3s(GLshort x, GLshort y, GLshort z) { RasterPosSet(ToVec4(x, y, z), 3); }
void GLAPIENTRY glRasterPos3sv(const GLshort* v) { RasterPosSet(ToVec4<3>(v), 3); }

void GLAPIENTRY glRasterPos4d(GLdouble x, GLdouble y, GLdouble z, GLdouble w) { RasterPosSet(ToVec4(x, y, z, w), 4); }
void GLAPIENTRY glRasterPos4dv(const GLdouble* v) { RasterPosSet(ToVec4<4>(v), 4); }
void GLAPIENTRY glRasterPos4f(GLfloat x, GLfloat y, GLfloat z, GLfloat w) { RasterPosSet(ToVec4(x, y, z, w), 4); }
void GLAPIENTRY glRasterPos4fv(const GLfloat* v) { RasterPosSet(ToVec4<4>(v), 4); }
void GLAPIENTRY glRasterPos4i(GLint x, GLint y, GLint z, GLint w) { RasterPosSet(ToVec4(x, y, z, w), 4); }
void GLAPIENTRY glRasterPos4iv(const GLint* v) { RasterPosSet(ToVec4<4>(v), 4); }
void GLAPIENTRY glRasterPos4s(GLshort x, GLshort y, GLshort z, GLshort w) { RasterPosSet(ToVec4(x, y, z, w), 4); }
void GLAPIENTRY glRasterPos4sv(const GLshort* v) { RasterPosSet(ToVec4<4>(v), 4); }

}  // namespace qm
