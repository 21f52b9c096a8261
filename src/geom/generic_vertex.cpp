/*
 * Turns vertices of the current batch into Vertex records on the stack and hands them to the
 * context's point, line and triangle procedures. Each fallback fills its records through
 * VtxToVertex, which leaves the colours to VtxColorsToVertex. It points
 * `ctx.procs.provokingVertex` at one of them for the length of the drawing and then clears it,
 * since the records die with the function.
 */
#include "geom/generic_vertex.h"

#include "base/conversions.h"
#include "core/context.h"
#include "geom/packed_color.h"

namespace qm {
namespace {

Vec4 TexCoordOf(const float* coords, uint32_t index, const VertexFormatCode& format) {
  if (format.Has(VertexFormat::kTwoFloatTex)) return {coords[2 * index], coords[2 * index + 1], 0, 1};
  coords += 4 * index;
  const Vec4 strq{coords[0], coords[1], coords[2], coords[3]};
  if (!format.IsProjective()) return strq;
  // The coordinates (2, 4, 0, 2) become (1, 2, 0, 1). A zero divisor is replaced by 1 and the rest
  // is kept.
  return strq.w == 0 ? Vec4{strq.x, strq.y, strq.z, 1} : strq * (1 / strq.w);
}

template <class IndexOf>
void DrawFan(GLContext& ctx, uint32_t count, IndexOf indexOf) {
  Vertex corners[3];
  ctx.procs.provokingVertex = &corners[0];
  // Five vertices give the triangles 0 1 2, 0 2 3 and 0 3 4, and fewer than three give none. All
  // corners are refilled each time, as the procedure gets them by mutable reference.
  for (uint32_t k = 2; k < count; ++k) {
    VtxToVertex(ctx, corners[0], indexOf(0));
    VtxToVertex(ctx, corners[1], indexOf(k - 1));
    VtxToVertex(ctx, corners[2], indexOf(k));
    ctx.procs.triangle(ctx, corners[0], corners[1], corners[2]);
  }
  ctx.procs.provokingVertex = nullptr;
}

}  // namespace

void VtxToVertex(const GLContext& ctx, Vertex& out, uint32_t index) {
  const VertexBatch& batch = ctx.batch;
  out.window = batch.windowCoords[index];
  out.clipW = batch.clipCoords[index].w;
  if (batch.stageBits.Has(Stage::kVertexFog) && batch.frontSpecular)
    out.fog = static_cast<float>(FogByteOf(batch.frontSpecular[index])) * kOneOver255;
  // The batch's arrays go by slot and the record's by texture unit: with units 0 and 2 in effect,
  // slot 1 fills `texCoord[2]`.
  for (uint32_t slot = 0; slot < ctx.texture.unitsInEffectCount; ++slot) {
    if (const float* coords = batch.texCoordOut[slot])
      out.texCoord[ctx.texture.unitsInEffect[slot]] = TexCoordOf(coords, index, batch.vertexFormatCode);
  }
  VtxColorsToVertex(ctx, out, index);
}

void VtxColorsToVertex(const GLContext& ctx, Vertex& out, uint32_t index) {
  const VertexBatch& batch = ctx.batch;
  const bool constant = batch.vertexFormatCode.Has(VertexFormat::kConstantColor);
  out.UseOwnColors();
  // The decomposers have already put the back colours in front for a back face.
  out.frontColor = out.backColor = UnpackArgb(constant ? batch.constantColor : batch.frontColors[index]);
  out.specularColor = {0, 0, 0, 1};
  if (batch.vertexFormatCode.Has(VertexFormat::kSeparateSpecular))
    out.specularColor = UnpackArgb(constant ? batch.constantSpecular : batch.frontSpecular[index]);
}

void PrimFallbackTriangles(GLContext& ctx, Primitive, uint32_t first, uint32_t count) {
  DrawFan(ctx, count, [=](uint32_t k) { return first + k; });
}

void PrimFallbackTrianglesIndexed(GLContext& ctx, Primitive, const uint32_t* indices, uint32_t count) {
  DrawFan(ctx, count, [=](uint32_t k) { return indices[k]; });
}

void PrimFallbackLine(GLContext& ctx, uint32_t i0, uint32_t i1) {
  Vertex from, to;
  VtxToVertex(ctx, from, i0);
  VtxToVertex(ctx, to, i1);
  // A line takes its flat colour from its second vertex, as FeedbackLine does.
  ctx.procs.provokingVertex = &to;
  ctx.procs.line(ctx, from, to);
  ctx.procs.provokingVertex = nullptr;
}

void PrimFallbackPoint(GLContext& ctx, uint32_t index) {
  Vertex vertex;
  VtxToVertex(ctx, vertex, index);
  ctx.procs.provokingVertex = &vertex;
  ctx.procs.point(ctx, vertex);
  ctx.procs.provokingVertex = nullptr;
}

}  // namespace qm
