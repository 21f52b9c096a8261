// The GL_FEEDBACK render mode: primitives become tokens and vertex data in the application's buffer.
#include "geom/feedback/feedback.h"

#include <utility>

#include "core/command.h"
#include "geom/facing.h"
#include "geom/xform/viewport.h"
#include "icd/drawable_core.h"

namespace qm {
namespace {

// The fold runs from left to right, so the values land in the buffer in argument order, with token
// enums stored as floats.
template <class... Values>
void FeedbackWriteTokens(GLContext& ctx, Values... values) {
  (ctx.feedback.buffer.Write(static_cast<GLfloat>(values)), ...);
}

// `x` and `y` stand for the vertex's own, without the drawing origin and the half-pixel shift.
void WriteVertexAt(GLContext& ctx, float x, float y, const Vertex& vertex, const Color& scaledColor) {
  // Each early return ends a shorter layout: 2 values for GL_2D, 3 for GL_3D, 7 for GL_3D_COLOR,
  // 11 for GL_3D_COLOR_TEXTURE and 12 for GL_4D_COLOR_TEXTURE, whose extra one is the clip w
  // between z and the colour.
  const GLenum type = ctx.feedback.type;
  FeedbackWriteTokens(ctx, XformSurfaceToWindowX(ctx, x), XformSurfaceToWindowY(ctx, y));
  if (type == GL_2D) return;
  FeedbackWriteTokens(ctx, vertex.window.z);
  if (type == GL_3D) return;
  if (type == GL_4D_COLOR_TEXTURE) FeedbackWriteTokens(ctx, vertex.clipW);
  const Color color = scaledColor * kInverseColorScale;
  FeedbackWriteTokens(ctx, color.r, color.g, color.b, color.a);
  if (type == GL_3D_COLOR) return;
  const Vec4& texCoord = vertex.texCoord[0];
  FeedbackWriteTokens(ctx, texCoord.x, texCoord.y, texCoord.z, texCoord.w);
}

// A vertex of a primitive, with the colour that shading and facing give it.
struct Corner {
  // Both members are references, so a Corner must not outlive what it was made from. The colour is
  // held apart because flat shading may take it from another vertex.
  const Vertex& vertex;
  const Color& color;
};

void FeedbackWriteVertex(GLContext& ctx, const Corner& corner) {
  const Vec4& window = corner.vertex.window;
  // With a drawing origin of 16, a stored 25.5 becomes 10.
  const float x = window.x - static_cast<float>(ctx.drawable->drawOriginX) + 0.5f;
  const float y = window.y - static_cast<float>(ctx.drawable->drawOriginY) + 0.5f;
  WriteVertexAt(ctx, x, y, corner.vertex, corner.color);
}

void WritePoint(GLContext& ctx, const Corner& p) {
  FeedbackWriteTokens(ctx, GL_POINT_TOKEN);
  FeedbackWriteVertex(ctx, p);
}

void WriteLine(GLContext& ctx, const Corner& p, const Corner& q) {
  // The exchange returns the old flag and leaves it set, so the first line after the flag is
  // cleared gets GL_LINE_RESET_TOKEN and the following ones GL_LINE_TOKEN.
  FeedbackWriteTokens(ctx, std::exchange(ctx.raster.line.stippleStarted, true) ? GL_LINE_TOKEN : GL_LINE_RESET_TOKEN);
  FeedbackWriteVertex(ctx, p);
  FeedbackWriteVertex(ctx, q);
}

void WritePixelToken(GLContext& ctx, GLenum token, const Vertex& rasterPos) {
  FeedbackWriteTokens(ctx, token);
  WriteVertexAt(ctx, rasterPos.window.x, rasterPos.window.y, rasterPos, *rasterPos.color);
}

}  // namespace

void FeedbackPoint(GLContext& ctx, Vertex& p) { WritePoint(ctx, {p, *p.color}); }

void FeedbackLine(GLContext& ctx, Vertex& p, Vertex& q) {
  // Flat shading gives both ends the second vertex's colour.
  WriteLine(ctx, {p, ctx.shadeModel == GL_FLAT ? *q.color : *p.color}, {q, *q.color});
}

void FeedbackPolygon(GLContext& ctx, Vertex& p, Vertex& q, Vertex& r) {
  // The comparison serves as the index, so a triangle without area shares entry 1 with the
  // positive ones.
  const Face face = ctx.raster.faceForSign[TwiceSignedArea(p.window, q.window, r.window) >= 0];
  if (face == ctx.raster.culledFace) return;

  const bool backColors = face == Face::kBack && ctx.derivedFlags.Has(Derived::kTwoSided);
  const auto cornerOf = [&](const Vertex& vertex) {
    // Flat shading reads the provoking vertex, so the caller must have set that pointer. The
    // position still comes from the corner's own vertex.
    const Vertex& source = ctx.shadeModel == GL_FLAT ? *ctx.procs.provokingVertex : vertex;
    return Corner{vertex, backColors ? source.backColor : source.frontColor};
  };
  const Corner corners[] = {cornerOf(p), cornerOf(q), cornerOf(r)};

  const FaceMode mode = ctx.raster.faceMode[face == Face::kBack];
  if (mode == FaceMode::kFill) FeedbackWriteTokens(ctx, GL_POLYGON_TOKEN, 3);
  // Outside fill mode the edge flag of the starting vertex decides. In line mode, with flags on
  // corners 0 and 2 only, the lines from 0 to 1 and from 2 to 0 are written.
  for (int i = 0; i < 3; ++i) {
    if (mode == FaceMode::kFill)
      FeedbackWriteVertex(ctx, corners[i]);
    else if (corners[i].vertex.edgeFlag)
      mode == FaceMode::kLine ? WriteLine(ctx, corners[i], corners[(i + 1) % 3]) : WritePoint(ctx, corners[i]);
  }
}

void FeedbackBitmapToken(GLContext& ctx, const Vertex& rasterPos) { WritePixelToken(ctx, GL_BITMAP_TOKEN, rasterPos); }

void FeedbackDrawPixelToken(GLContext& ctx, const Vertex& rasterPos) {
  WritePixelToken(ctx, GL_DRAW_PIXEL_TOKEN, rasterPos);
}

void FeedbackCopyPixelToken(GLContext& ctx, const Vertex& rasterPos) {
  WritePixelToken(ctx, GL_COPY_PIXEL_TOKEN, rasterPos);
}

void GLAPIENTRY glFeedbackBuffer(GLsizei size, GLenum type, GLfloat* buffer) {
  GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  if (!IsInRange(type, GL_2D, GL_4D_COLOR_TEXTURE)) return StateSetError(GL_INVALID_ENUM);
  if (size < 0) return StateSetError(GL_INVALID_VALUE);
  if (ctx.renderMode == GL_FEEDBACK) return StateSetError(GL_INVALID_OPERATION);
  // Assigning the whole state also clears the used count and the overflow flag.
  ctx.feedback = {.buffer = {.base = buffer, .size = size}, .type = type};
}

void GLAPIENTRY glPassThrough(GLfloat token) {
  GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  // In other render modes the call does nothing and raises no error.
  if (ctx.renderMode == GL_FEEDBACK) FeedbackWriteTokens(ctx, GL_PASS_THROUGH_TOKEN, token);
}

}  // namespace qm
