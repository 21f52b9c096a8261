// Where triangles enter the software rasterizer: facing, culling, polygon modes and fog.
#include <array>
#include <cmath>

#include "core/context.h"
#include "geom/feedback/feedback.h"
#include "icd/access.h"
#include "soft/raster/pickers.h"
#include "soft/raster/triangle.h"

namespace qm {
namespace {

void SwTriRenderPolygon(GLContext& ctx, Vertex& v1, Vertex& v2, Vertex& v3) {
  const RasterState& raster = ctx.raster;
  const Vec4 &p1 = v1.window, &p2 = v2.window, &p3 = v3.window;
  // Twice the signed area: corners (1, 0), (0, 1), (0, 0) give 1, and swapping two of them gives
  // -1. Doubles make rounding less likely to flip the sign of a thin triangle.
  const double area = (double{p1.x} - p3.x) * (double{p2.y} - p3.y) - (double{p1.y} - p3.y) * (double{p2.x} - p3.x);
  // A zero area still gets a face, since point and line modes draw such triangles; the fill alone
  // skips them.
  const Face face = raster.faceForSign[!std::signbit(area)];
  if (face == raster.culledFace) return;

  const std::array<Vertex*, 3> corners = {&v1, &v2, &v3};
  const bool smooth = ctx.derivedFlags.Has(Derived::kSmoothShading);
  for (Vertex* corner : corners) {
    Vertex& source = smooth ? *corner : *ctx.procs.provokingVertex;
    // Under flat shading these pointers lead to another vertex's colours, so every path past this
    // loop must reach UseOwnColors at the end.
    corner->color = &source.frontColor;
    corner->specular = &source.specularColor;
  }

  switch (raster.faceMode[static_cast<size_t>(face)]) {
    case FaceMode::kPoint:
      for (Vertex* corner : corners) {
        if (corner->edgeFlag) ctx.procs.point(ctx, *corner);
      }
      break;
    case FaceMode::kLine:
      for (size_t i = 0; i < corners.size(); ++i) {
        // A corner's flag governs the edge that leaves it, and the remainder joins the third
        // corner to the first.
        if (corners[i]->edgeFlag) ctx.procs.line(ctx, *corners[i], *corners[(i + 1) % corners.size()]);
      }
      break;
    case FaceMode::kFill:
      if (area != 0) {
        const SoftwareAccess hook = SwDrawAccess(ctx);
        raster.triangleFillProc(ctx, v1, v2, v3);
      }
      break;
  }
  for (Vertex* corner : corners) corner->UseOwnColors();
}

// Under flat shading all three already show the provoking vertex's colour, and the fill then uses that vertex alone.
void SwTriConvertColors(GLContext& ctx, Vertex& v1, Vertex& v2, Vertex& v3) {
  // These must stay named objects: each gives its vertex the old colour pointers back when it is
  // destroyed, which has to be after the fill.
  const FoggedColor first{ctx, v1}, second{ctx, v2}, third{ctx, v3};
  ctx.raster.savedFillProc(ctx, v1, v2, v3);
}

FaceMode ModeOf(GLenum mode) {
  if (mode == GL_FILL) return FaceMode::kFill;
  return mode == GL_LINE ? FaceMode::kLine : FaceMode::kPoint;
}

}  // namespace

void ValidatePickTriangleProc(GLContext& ctx) {
  RasterState& raster = ctx.raster;
  raster.culledFace = Face::kNone;
  if (ctx.derivedFlags.Has(Derived::kCullFace)) {
    if (ctx.polygon.cullFace == GL_FRONT_AND_BACK) {
      ctx.procs.triangle = NopRoutine;
      return;
    }
    raster.culledFace = ctx.polygon.cullFace == GL_FRONT ? Face::kFront : Face::kBack;
  }

  // An inverted y mirrors the triangle and flips the area's sign. Counter-clockwise fronts are
  // positive on an upright surface and negative on an inverted one.
  const bool positiveIsFront = (ctx.polygon.frontFace == GL_CCW) != ctx.surface.yInverted;
  raster.faceForSign = positiveIsFront ? std::array{Face::kBack, Face::kFront} : std::array{Face::kFront, Face::kBack};
  raster.faceMode = {ModeOf(ctx.polygon.frontMode), ModeOf(ctx.polygon.backMode)};

  if (ctx.renderMode != GL_RENDER) {
    ctx.procs.triangle = ctx.renderMode == GL_FEEDBACK ? FeedbackPolygon : SelectTriangle;
    return;
  }
  ctx.procs.triangle = SwTriRenderPolygon;
  raster.savedFillProc = ctx.enables.Has(Enable::kPolygonSmooth) ? SwTriFillSmooth : SwTriFillAliased;
  // Needs savedFillProc to be set already: the fog wrapper calls it, and without fog it is the
  // fill itself.
  raster.triangleFillProc = ctx.derivedFlags.Has(Derived::kFog) ? SwTriConvertColors : raster.savedFillProc;
}

}  // namespace qm
