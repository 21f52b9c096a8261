// Pipeline validation: derives from the dirty state which stages run and which procedures draw.
#include "core/validate.h"

#include "core/context.h"
#include "geom/array/arrays.h"
#include "geom/generic_vertex.h"
#include "geom/light/light.h"
#include "geom/light/material.h"
#include "geom/pipeline/batch.h"
#include "geom/pipeline/stages.h"
#include "geom/prim/decompose.h"
#include "geom/vertex/attrib_copy.h"
#include "hw/validate.h"

namespace qm {
namespace {

// What every choice between the chip, software, feedback and selection depends on.
constexpr Flags<Dirty> kRouteDirty = Dirty::kFallback | Dirty::kRenderMode;

// Each of these masks stands for the state its chooser depends on. A chooser that comes to read
// more state needs the matching bit here, or the old procedure stays installed after a change.
constexpr Flags<Dirty> kDecomposersDirty = kRouteDirty | Dirty::kPrimitiveClass | Dirty::kPolygonOffset |
                                           Dirty::kFragment | Dirty::kPolygon | Dirty::kLighting | Dirty::kDrawBuffer;
constexpr Flags<Dirty> kLineProcDirty = kRouteDirty | Dirty::kLine | Dirty::kDepth | Dirty::kTextureObjects;
constexpr Flags<Dirty> kAttribCopyDirty =
    kDirtyTexGens | Dirty::kLighting | Dirty::kTextureObjects | Dirty::kFog | Dirty::kRenderMode | Dirty::kPolygon;

// Only sets bits, so the caller must clear those of the unit first. The needs add up over the
// coordinates: S in GL_EYE_LINEAR and T in GL_OBJECT_LINEAR ask for both eye and object positions,
// and GL_SPHERE_MAP asks for eye normals on top of eye positions.
void ValidateTexGen(GLContext& ctx, unsigned unit) {
  VertexBatch& batch = ctx.batch;
  const Flags<UnitEnable> enabled = ctx.enables.unit[unit];
  const Need need = NthFlag(Need::kTexGen0, unit);
  for (unsigned coordinate = 0; coordinate < 4; ++coordinate) {
    if (!enabled.Has(NthFlag(UnitEnable::kGenS, coordinate))) continue;
    const GLenum mode = ctx.texture.units[unit].texGen[coordinate].mode;
    batch.stageBits.Set(NthFlag(Stage::kTexGen0, unit));
    (mode == GL_OBJECT_LINEAR ? batch.objectNeeds : batch.eyeNeeds).Set(need);
    if (mode == GL_SPHERE_MAP) batch.eyeNormalNeeds.Set(need);
  }
}

void ValidateTextureStages(GLContext& ctx, unsigned unit) {
  VertexBatch& batch = ctx.batch;
  const VertexFormat projective = NthFlag(VertexFormat::kProjective0, unit);
  batch.vertexFormatCode.Clear(projective);
  batch.stageBits.Clear(TextureStagesOf(unit));
  for (Flags<Need>* needs : {&batch.eyeNeeds, &batch.eyeNormalNeeds, &batch.objectNeeds})
    needs->Clear(NthFlag(Need::kTexGen0, unit));
  // A unit that is not in effect leaves here with its stages and needs cleared, so nothing is
  // computed for it.
  if (!(ctx.texture.unitsInEffectMask >> unit & 1)) return;

  ValidateTexGen(ctx, unit);
  const MatrixType matrixType = ctx.matrices.texture[unit].Top().type;
  if (matrixType != MatrixType::kIdentity) batch.stageBits.Set(NthFlag(Stage::kTexMatrix0, unit));
  // A general matrix or a generated Q can give a q other than 1, which the vertex format must then
  // carry.
  if (matrixType == MatrixType::kGeneral || ctx.enables.unit[unit].Has(UnitEnable::kGenQ))
    batch.vertexFormatCode.Set(projective);
}

// Every bit is assigned rather than set, so switching lighting off also clears two-sided drawing
// and separate specular. Separate specular is recorded three times, for the stages, the vertex
// format and the drawing code, and the three must agree.
void ValidateLightingStage(GLContext& ctx) {
  LightValidate(ctx);
  LightChooseColorMaterialProc(ctx);

  VertexBatch& batch = ctx.batch;
  const bool lit = ctx.enables.Has(Enable::kLighting);
  const bool separate = lit && ctx.lighting.model.colorControl == GL_SEPARATE_SPECULAR_COLOR_EXT;
  batch.stageBits.Assign(Stage::kLighting, lit);
  // Each need set has one bit per user, so dropping the lighting bit leaves the needs of fog,
  // clipping and texture generation as they are.
  for (Flags<Need>* needs : {&batch.eyeNeeds, &batch.eyeNormalNeeds, &batch.objectNeeds})
    needs->Assign(Need::kLighting, lit && ctx.lights.eyeSpaceLighting);
  batch.modeBits.Assign(DrawMode::kTwoSided, lit && ctx.lighting.model.twoSided);
  batch.stageBits.Assign(Stage::kSeparateSpecular, separate);
  batch.vertexFormatCode.Assign(VertexFormat::kSeparateSpecular, separate);
  batch.modeBits.Assign(DrawMode::kSeparateSpecular, separate);
}

// For polygons this is the union over both faces: front GL_FILL with back GL_LINE gives the fill
// and line enables. The result only says that some face may be offset, and DrawWithOffset tests
// the mode of the face at hand.
Flags<Enable> OffsetEnablesOfClass(const GLContext& ctx) {
  switch (ctx.batch.primitiveClass) {
    case PrimitiveClass::kPoints: return Enable::kPolygonOffsetPoint;
    case PrimitiveClass::kLines: return Enable::kPolygonOffsetLine;
    case PrimitiveClass::kPolygons: return OffsetEnableOf(ctx.polygon.frontMode) | OffsetEnableOf(ctx.polygon.backMode);
    default: return {};
  }
}

void ValidatePrimitiveClass(GLContext& ctx) {
  VertexBatch& batch = ctx.batch;
  const bool polygons = batch.primitiveClass == PrimitiveClass::kPolygons;
  // One face in line or point mode is enough to make the batch unfilled. Points and lines have no
  // polygon mode, so the bit is cleared for them.
  const bool unfilled = polygons && !ctx.polygon.BothFilled();
  batch.stageBits.Assign(Stage::kUnfilled, unfilled);
  batch.modeBits.Assign(DrawMode::kUnfilled, unfilled);
  batch.modeBits.Assign(DrawMode::kOffset, ctx.enables.Any(OffsetEnablesOfClass(ctx)));
  // Points and lines reach the chip as quads, which it must not cull.
  if (batch.primitiveClass != PrimitiveClass::kRasterPos)
    HwUpdateCullRegister(ctx, polygons && !unfilled && ctx.enables.Has(Enable::kCullFace));
}

// Selection is tested before the software fallback, as in DecomposersFor, because it records hits
// and draws nothing on either path.
BatchPointProc ChoosePointProc(const GLContext& ctx) {
  if (ctx.renderMode == GL_SELECT) return PrimSelectPoint;
  if (ctx.hw.softwareFallback) return PrimFallbackPoint;
  return ctx.point.attenuationActive ? DmaEmitAttenuatedPoint : DmaEmitPointQuad;
}

// Selection needs no case here, because its decomposers never call the line procedure. Among
// smooth lines, texturing takes precedence over the depth test.
BatchLineProc ChooseLineProc(const GLContext& ctx) {
  if (ctx.hw.softwareFallback) return PrimFallbackLine;
  if (!ctx.enables.Has(Enable::kLineSmooth)) return DmaEmitLineQuad;
  if (ctx.texture.unitsInEffectCount != 0) return DmaEmitSmoothLineTextured;
  return ctx.enables.Has(Enable::kDepthTest) ? DmaEmitSmoothLineDepthTested : DmaEmitSmoothLine;
}

// The software paths get their procedures, and find the chip idle.
void PrepareSoftwarePaths(GLContext& ctx) {
  ValidateAllState(ctx);
  ctx.procs.flush(ctx);
  ctx.procs.waitIdle(ctx);
}

}  // namespace

// The stage, its need for eye positions and the vertex format change together.
// Stage::kEyePositions follows only when VtxValidatePipeline next derives it from eyeNeeds.
void VtxSetVertexFog(GLContext& ctx, bool on) {
  VertexBatch& batch = ctx.batch;
  batch.stageBits.Assign(Stage::kVertexFog, on);
  batch.eyeNeeds.Assign(Need::kFog, on);
  batch.vertexFormatCode.Assign(VertexFormat::kVertexFog, on);
}

// Runs from causes to effects: texture, lighting and primitive class first settle the needs, stage
// bits and mode bits, and the procedures are chosen from those afterwards.
void VtxValidatePipeline(GLContext& ctx) {
  VertexBatch& batch = ctx.batch;
  // A copy, so that adding bits below leaves the context's own mask alone.
  Flags<Dirty> dirty = ctx.dirtyMask;
  // This comes first because it may change the units in effect, as it does on entering feedback mode.
  if (ctx.hw.softwareFallback) PrepareSoftwarePaths(ctx);

  // A change in the set of units revalidates the texture stages even if no texture state is dirty.
  // When the mask goes from binary 11 to 10, unit 0 must lose its stages and needs.
  if (batch.validatedUnits != ctx.texture.unitsInEffectMask) dirty.Set(kDirtyTexGens | Dirty::kTextureObjects);
  batch.validatedUnits = ctx.texture.unitsInEffectMask;
  batch.vertexFormatCode.texSets = ctx.texture.unitsInEffectCount;
  for (unsigned unit = 0; unit < kMaxTextureUnits; ++unit)
    if (dirty.Has(DirtyTexGen(unit))) ValidateTextureStages(ctx, unit);

  if (dirty.Has(Dirty::kLighting)) ValidateLightingStage(ctx);
  if (dirty.Any(Dirty::kPrimitiveClass | Dirty::kPolygon | Dirty::kPolygonOffset)) ValidatePrimitiveClass(ctx);
  batch.modeBits.Assign(DrawMode::kFlat, ctx.shadeModel == GL_FLAT);
  batch.eyeNeeds.Assign(Need::kUserClip, ctx.enables.clipPlanes != 0);
  batch.stageBits.Assign(Stage::kUserClip, ctx.enables.clipPlanes != 0);
  // Derived only once texture generation, lighting, fog and clipping have recorded their needs.
  // One user is enough to keep the stage running, so a single clip plane turns on eye positions.
  batch.stageBits.Assign(Stage::kEyePositions, static_cast<bool>(batch.eyeNeeds));
  batch.stageBits.Assign(Stage::kEyeNormals, static_cast<bool>(batch.eyeNormalNeeds));

  if (dirty.Any(kAttribCopyDirty)) VtxSelectAttribCopy(ctx);
  // PrimChooseDecomposers reads the unfilled, offset, two-sided and flat mode bits, so it must
  // come after the steps that assign them.
  if (dirty.Any(kDecomposersDirty)) PrimChooseDecomposers(ctx);
  if (dirty.Any(kRouteDirty | Dirty::kPoint)) batch.procs.batchPointProc = ChoosePointProc(ctx);
  if (dirty.Any(kLineProcDirty)) batch.procs.batchLineProc = ChooseLineProc(ctx);

  // What lies outside the pick volume must record no hit.
  batch.guardBandOk = !ctx.hw.softwareFallback && ctx.renderMode != GL_SELECT;
  // Done on every call, whichever bits were dirty, since the stages or the vertex format may have
  // changed.
  batch.prepareNeeded = true;
  ArrMarkAllDirty(ctx);
}

}  // namespace qm
