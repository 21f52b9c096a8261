// The lighting stage: evaluates the lighting equation for runs of batch vertices and packs the colours.
#include "core/command.h"
#include "geom/light/contribution.h"
#include "geom/light/light.h"
#include "geom/packed_color.h"
#include "geom/pipeline/stages.h"
#include "geom/xform/matrix_stack.h"

namespace qm {
namespace {

// Truncates; a NaN gives 0.
uint32_t PackChannel(float value) {
  return static_cast<uint32_t>(static_cast<int32_t>(Min(Max(0.0f, ToSingle(value)), kColorScale)));
}

void PackColors(uint32_t* out, const LightWork::Rows& colors, float alpha, uint32_t count) {
  const uint32_t packedAlpha = PackChannel(alpha);
  for (uint32_t i = 0; i < count; ++i)
    out[i] = ArgbWord(packedAlpha, PackChannel(colors.x[i]), PackChannel(colors.y[i]), PackChannel(colors.z[i]));
}

void Fill(LightWork::Rows& rows, Vec3 value, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) rows.Set(i, value);
}

void LightFace(const DerivedLighting& lights, LightWork& work, MaterialFace face, uint32_t* colors, uint32_t* speculars,
               uint32_t first) {
  // The contribution routines read `face` and `shininess` from the work and only ever add to the
  // rows. Both fields and the starting colours must therefore be set before the loop over the
  // lights; with no light enabled, the base colour is what gets packed.
  const Material& material = lights.materials[face];
  work.face = face;
  work.shininess = &CurveOf(material.specTable);
  Fill(work.color, material.baseColor, work.count);
  if (work.separateSpecular) Fill(work.specular, {0, 0, 0}, work.count);

  // The first vertex speaks for the whole run, since `RunLength` doesn't mix the two kinds.
  // Without positions the lighting is in object space, where the lights don't use them.
  const bool atInfinity = work.positions && work.positions[0].w == 0;
  for (const Light* light = lights.lightList; light; light = light->next)
    (atInfinity ? LightGeneral : light->contribution)(*light, work);

  PackColors(colors + first, work.color, material.alpha, work.count);
  if (work.separateSpecular)
    PackColors(speculars + first, work.specular, lights.lightList ? material.alpha : 0, work.count);
}

// Vertices at infinity need the general routine, so they never share a run with others.
uint32_t RunLength(const Vec4* positions, uint32_t remaining) {
  // The rows have a fixed size, so 300 vertices without positions make runs of 128, 128 and 44.
  // With w values of 1, 1, 0, 1 the runs are 2, 1 and 1 long. `remaining` must be at least 1.
  const uint32_t limit = Min(remaining, LightWork::kMaxRun);
  if (!positions) return limit;
  uint32_t length = 1;
  while (length < limit && (positions[length].w == 0) == (positions[0].w == 0)) ++length;
  return length;
}

void LightVertices(GLContext& ctx, uint32_t first, uint32_t end) {
  const VertexBatch& batch = ctx.batch;
  const DerivedLighting& lights = ctx.lights;
  const LightModel& model = ctx.lighting.model;
  const StridedFloats normals =
      lights.eyeSpaceLighting ? StridedFloats{&batch.eyeNormals->x, sizeof(Vec3)} : batch.normals;

  LightWork work;
  work.localViewer = model.localViewer;
  work.separateSpecular = model.colorControl == GL_SEPARATE_SPECULAR_COLOR_EXT;
  // The step reads `work.count` after the body has set it, so the `continue` for one-sided
  // lighting still moves on to the next run.
  for (; first < end; first += work.count) {
    work.positions = lights.eyeSpaceLighting ? batch.eyePositions + first : nullptr;
    const uint32_t count = work.count = RunLength(work.positions, end - first);
    for (uint32_t i = 0; i < count; ++i) {
      const float* normal = normals[first + i];
      work.normals.Set(i, {normal[0], normal[1], normal[2]});
    }
    LightFace(lights, work, kFrontMaterial, batch.frontColors, batch.frontSpecular, first);
    if (!model.twoSided) continue;
    // The normals are negated in place, so the front face has to be lit before this. The next run
    // loads its own.
    for (uint32_t i = 0; i < count; ++i) work.normals.Set(i, work.normals.At(i) * -1);
    LightFace(lights, work, kBackMaterial, batch.backColors, batch.backSpecular, first);
  }
}

}  // namespace

void LightVertexBatch(GLContext& ctx) {
  VertexBatch& batch = ctx.batch;
  const uint32_t first = batch.litCount, end = batch.vertexCount;
  if (first >= end) return;
  // `first` and `end` keep the range: with 4 lit out of 10, this call handles vertices 4 to 9, and
  // a second call with no new vertices returns early.
  batch.litCount = end;

  // Normals come into eye space by the inverse, and lights into object space.
  const ModelviewEntry& modelview = ctx.matrices.modelview.Top();
  if (modelview.inverseStale && batch.stageBits.Any(Stage::kLighting | Stage::kEyeNormals))
    XformValidateModelviewInverse(ctx);
  // Has to follow the validation above, because it reads the inverse, and to precede
  // `LightVertices`, which takes its positions and normals from the eye-space arrays when
  // `eyeSpaceLighting` is set.
  if (batch.stageBits.Any(Stage::kEyePositions | Stage::kEyeNormals))
    XformEyeCoords(batch, modelview.matrix.elements.data(), modelview.inverse.elements.data(), first, end - first);
  if (batch.stageBits.Has(Stage::kLighting)) LightVertices(ctx, first, end);
}

void LightQueuedVertices(GLContext& ctx) {
  if (InsideBeginEnd(ctx)) LightVertexBatch(ctx);
}

}  // namespace qm
