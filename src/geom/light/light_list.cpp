// The list of enabled lights, and the life cycle and validation of the lighting state.
#include <cmath>
#include <utility>

#include "core/command.h"
#include "geom/light/contribution.h"
#include "geom/light/light.h"
#include "geom/light/material.h"
#include "geom/unit_vector.h"

namespace qm {
namespace {

constexpr MaterialChanges kAllChanges = MaterialChange::kAmbient | MaterialChange::kDiffuse |
                                        MaterialChange::kSpecular | MaterialChange::kEmission |
                                        MaterialChange::kShininess | MaterialChange::kIndexes;

// Multiplies a direction by the transpose of `matrix`.
Vec3 LightTransformVector(const Vec3& v, const Matrix& matrix) {
  const auto& m = matrix.elements;
  // Dot(M * n, l) equals Dot(n, transpose(M) * l), so a light moved this way can be compared with
  // normals that stay in object space.
  return {Dot({m[0], m[1], m[2]}, v), Dot({m[4], m[5], m[6]}, v), Dot({m[8], m[9], m[10]}, v)};
}

void DeriveLight(GLContext& ctx, Light& light, const LightParams& params) {
  // Points into the context's own array, so that a later material change can rebuild the products
  // without deriving the light again.
  light.glParams = &params;
  light.position = params.eyePosition;

  light.isSpot = params.spotCutoff != kNoSpotCutoff;
  // The cone's fields keep old values for other lights, and `isSpot` guards their use. A cutoff of
  // 60 degrees gives a `cosCutoff` of 0.5.
  if (light.isSpot) {
    light.cosCutoff = std::cos(params.spotCutoff * kRadiansPerDegree);
    light.spotDirection = VecNormalize3(params.spotDirection);
    LightSpecTableAssign(ctx, light.spotTable, params.spotExponent);
  }

  light.constantAtten = params.constantAtten;
  light.linearAtten = params.linearAtten;
  light.quadraticAtten = params.quadraticAtten;
  if (params.constantAtten != 0) light.invConstantAtten = 1 / params.constantAtten;

  if (LightIsInfinite(light, ctx.lighting.model)) {
    light.direction = VecNormalize3(light.position.xyz());
    // A viewer at infinity lies along +z for every vertex, so one half vector does for all:
    // direction (1, 0, 0) gives about (0.71, 0, 0.71).
    light.halfVector = VecNormalize3(light.direction + Vec3{0, 0, 1});
  }
}

}  // namespace

void LightInitDefaults(GLContext& ctx) {
  LightParams& first = ctx.lighting.lights[0];
  first.diffuse = first.specular = {kColorScale, kColorScale, kColorScale, kColorScale};
  LightMaterialUpdate(ctx, kAllChanges, kAllChanges);
  LightChooseColorMaterialProc(ctx);
}

void LightStateFree(GLContext& ctx) {
  // Each pointer is cleared as its reference is given up, so a second call can't give up the same
  // one twice.
  for (Light& light : ctx.lights.records) LightSpecTableRelease(ctx, std::exchange(light.spotTable, nullptr));
  for (Material& material : ctx.lights.materials)
    LightSpecTableRelease(ctx, std::exchange(material.specTable, nullptr));
  LightSpecCacheFree(ctx);
}

void LightRestoreState(GLContext& ctx, const LightingState& saved) {
  // Copies into the same storage, so the `glParams` pointers stay valid. The derived values are
  // out of date until validation, which the dirty mark asks for.
  ctx.lighting = saved;
  LightChooseColorMaterialProc(ctx);
  MarkDirty(ctx, Dirty::kLighting);
}

void LightBuildList(GLContext& ctx) {
  DerivedLighting& lights = ctx.lights;
  const LightModel& model = ctx.lighting.model;

  // Only the way into eye space normalises the normals.
  lights.eyeSpaceLighting = ctx.enables.Has(Enable::kNormalize);
  // `link` is the pointer to fill next. With lights 0 and 3 enabled, `lightList` gets light 0, its
  // `next` gets light 3, and the last `next` is ended with null.
  Light** link = &lights.lightList;
  for (int i = 0; i < kMaxLights; ++i) {
    if (!(ctx.enables.lights >> i & 1)) continue;
    Light& light = lights.records[i];
    DeriveLight(ctx, light, ctx.lighting.lights[i]);
    // One such light takes all of them into eye space, because a run has a single set of normals.
    if (!LightIsInfinite(light, model)) lights.eyeSpaceLighting = true;
    *link = &light;
    link = &light.next;
  }
  *link = nullptr;

  // Needs a second pass, since `eyeSpaceLighting` is final only after the last light.
  for (Light* light = lights.lightList; light; light = light->next)
    light->contribution = LightChooseContribution(*light, model, lights.eyeSpaceLighting);
  LightTransformPositions(ctx);
}

void LightTransformPositions(GLContext& ctx) {
  const ModelviewEntry& modelview = ctx.matrices.modelview.Top();
  // A stale inverse is validated before any vertex is lit, and that comes back here.
  if (ctx.lights.eyeSpaceLighting || modelview.inverseStale) return;
  for (Light* light = ctx.lights.lightList; light; light = light->next) {
    light->objDirection = VecNormalize3(LightTransformVector(light->direction, modelview.inverse));
    light->objHalfVector = VecNormalize3(LightTransformVector(light->halfVector, modelview.inverse));
  }
}

void LightValidate(GLContext& ctx) {
  if (!ctx.enables.Has(Enable::kLighting)) return;
  // Vertices already given are lit first, while the lists and products still describe the state
  // they were given under.
  LightQueuedVertices(ctx);
  LightBuildList(ctx);
  // Comes after the list, because the products are computed by walking it.
  LightMaterialUpdate(ctx, kAllChanges, kAllChanges);
}

}  // namespace qm
