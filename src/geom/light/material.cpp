/*
 * Keeps the two forms of each face's material in step: the values as set, in `ctx.lighting`, and
 * the derived ones in `ctx.lights` that the lighting loops read. Storing a value returns flags for
 * what it touched, and these limit which colours and products are rebuilt. Products exist for each
 * light and face, so they are only as current as the list of lights they are computed from. Colour
 * material follows the same path, starting from the current colour, through a routine chosen by
 * mode and face.
 */
#include "geom/light/material.h"

#include <utility>

#include "core/context.h"
#include "geom/array/arrays.h"
#include "geom/light/color_convert.h"
#include "geom/light/light.h"
#include "geom/light/specular_table.h"
#include "geom/vertex/color.h"

namespace qm {
namespace {

using enum MaterialChange;

constexpr Vec3 Rgb(const Color& color) { return {color.r, color.g, color.b}; }

MaterialChanges StoreColor(MaterialParams& params, GLenum pname, const Color& color) {
  switch (pname) {
    case GL_AMBIENT: params.ambient = color; return kAmbient;
    case GL_DIFFUSE: params.diffuse = color; return kDiffuse;
    case GL_SPECULAR: params.specular = color; return kSpecular;
    // Emission is added to a product that the scene ambient has already scaled, so it must be
    // scaled itself. The other colours get their scale from the light or scene colour they are
    // multiplied by.
    case GL_EMISSION: params.emission = ColorScaleToBuffer(color); return kEmission;
    // Takes whatever isn't listed as ambient and diffuse together, so `pname` must have been
    // checked by now.
    default: params.ambient = params.diffuse = color; return kAmbient | kDiffuse;
  }
}

void UpdateColors(GLContext& ctx, MaterialFace face, MaterialChanges changes) {
  const MaterialParams& params = ctx.lighting.materials[face];
  Material& material = ctx.lights.materials[face];
  // With S for `kColorScale`, a scene ambient of 0.2 S, an ambient of 0.2 and an emission of 0.1 S
  // give 0.04 S + 0.1 S = 0.14 S. A new scene ambient therefore needs `kAmbient` as well.
  if (changes.Any(kAmbient | kEmission))
    material.baseColor = Rgb(ctx.lighting.model.ambient * params.ambient + params.emission);
  if (changes.Has(kDiffuse)) material.alpha = Clamp(params.diffuse.a * kColorScale, 0.0f, kColorScale);
}

void UpdateProducts(GLContext& ctx, MaterialFace face, MaterialChanges changes) {
  const MaterialParams& params = ctx.lighting.materials[face];
  // Lights outside the list keep their old products. `LightValidate` brings them up to date by
  // passing all changes once it has rebuilt the list.
  for (Light* light = ctx.lights.lightList; light; light = light->next) {
    LightProducts& products = light->products[face];
    if (changes.Has(kAmbient)) products.ambient = Rgb(params.ambient * light->glParams->ambient);
    if (changes.Has(kDiffuse)) products.diffuse = Rgb(params.diffuse * light->glParams->diffuse);
    if (changes.Has(kSpecular)) {
      products.specular = Rgb(params.specular * light->glParams->specular);
      // Either colour can make the product black, and the lighting loops then skip the highlight.
      products.hasSpecular = products.specular != Vec3{0, 0, 0};
    }
  }
}

template <GLenum kMode>
void ColorMaterial(GLContext& ctx, MaterialFace face, const Color& color) {
  // The store comes first, because both updates read the parameters back.
  const MaterialChanges changes = StoreColor(ctx.lighting.materials[face], kMode, color);
  UpdateColors(ctx, face, changes);
  UpdateProducts(ctx, face, changes);
}

ColorMaterialProc ColorMaterialFor(GLenum mode) {
  switch (mode) {
    case GL_AMBIENT: return ColorMaterial<GL_AMBIENT>;
    case GL_DIFFUSE: return ColorMaterial<GL_DIFFUSE>;
    case GL_SPECULAR: return ColorMaterial<GL_SPECULAR>;
    case GL_EMISSION: return ColorMaterial<GL_EMISSION>;
    default: return ColorMaterial<GL_AMBIENT_AND_DIFFUSE>;
  }
}

template <MaterialFace... kFaces>
void ColorMaterialHook(GLContext& ctx) {
  // Must run before the material changes, as the vertices given so far belong to the old colour.
  LightQueuedVertices(ctx);
  const Color color = CurrentColor(ctx.current);
  (ctx.lights.colorMaterialProc(ctx, kFaces, color), ...);
}

}  // namespace

MaterialChanges MaterialStore(MaterialParams& params, GLenum pname, const GLfloat* values) {
  // `pname` decides how many values are read: four for a colour, three for the indexes and one for
  // the rest.
  switch (pname) {
    case GL_SHININESS: params.shininess = values[0]; return kShininess;
    case GL_COLOR_INDEXES:
      params.ambientIndex = values[0];
      params.diffuseIndex = values[1];
      params.specularIndex = values[2];
      return kIndexes;
    case GL_INDEX_SHIFT: params.indexShift = values[0]; return kIndexes;
    case GL_INDEX_OFFSET: params.indexOffset = values[0]; return kIndexes;
    default: return StoreColor(params, pname, ColorFromFloats(values));
  }
}

void LightMaterialUpdateFace(GLContext& ctx, MaterialFace face, MaterialChanges changes) {
  // The specular colour enters only the products, so a change of that alone, or no change, leaves
  // nothing to do here.
  if (!changes.Without(kSpecular)) return;
  const MaterialParams& params = ctx.lighting.materials[face];
  Material& material = ctx.lights.materials[face];
  LightSpecTableAssign(ctx, material.specTable, params.shininess);
  UpdateColors(ctx, face, changes);
  if (changes.Has(kIndexes)) {
    // Both are distances from the ambient index: 10, 30 and 63 for ambient, diffuse and specular
    // give 20 and 53.
    material.indexDiffuseOffset = params.diffuseIndex - params.ambientIndex;
    material.indexSpecularOffset = params.specularIndex - params.ambientIndex;
  }
}

void LightMaterialProducts(GLContext& ctx, MaterialChanges front, MaterialChanges back) {
  UpdateProducts(ctx, kFrontMaterial, front);
  UpdateProducts(ctx, kBackMaterial, back);
}

void LightMaterialUpdate(GLContext& ctx, MaterialChanges front, MaterialChanges back) {
  LightMaterialUpdateFace(ctx, kFrontMaterial, front);
  LightMaterialUpdateFace(ctx, kBackMaterial, back);
  LightMaterialProducts(ctx, front, back);
  ArrMarkAllDirty(ctx);
}

void LightMaterialUseTable(GLContext& ctx, MaterialFace face, SpecTable& table) {
  ctx.lighting.materials[face].shininess = table.curve.exponent;
  // Counted up before the old table is released, because the face may already hold this one, and
  // releasing first could drop its last reference.
  ++table.references;
  LightSpecTableRelease(ctx, std::exchange(ctx.lights.materials[face].specTable, &table));
}

// Depends on the mode, the face and the enable, so it has to run again after a change to any of
// them. While colour material is off, a colour change calls a routine that does nothing.
void LightChooseColorMaterialProc(GLContext& ctx) {
  ctx.lights.colorMaterialProc = ColorMaterialFor(ctx.lighting.colorMaterialMode);
  const GLenum face = ctx.lighting.colorMaterialFace;
  if (!ctx.enables.Has(Enable::kColorMaterial))
    ctx.procs.colorChanged = NopRoutine;
  else if (face == GL_FRONT_AND_BACK)
    ctx.procs.colorChanged = ColorMaterialHook<kFrontMaterial, kBackMaterial>;
  else
    ctx.procs.colorChanged = face == GL_FRONT ? ColorMaterialHook<kFrontMaterial> : ColorMaterialHook<kBackMaterial>;
}

}  // namespace qm
