/*
 * Takes a queued batch through its per-vertex work and hands it to VtxSubmitBatch. The full
 * processor makes eye coordinates and lighting, then clip and window coordinates, then fog and
 * texture coordinates; the short ones run the transform alone. The transform leaves its verdict in
 * `clipOr`, which ends the remaining stages early when nothing can be seen and later tells the
 * submission whether to clip. VtxPrepareBatch must have set the array pointers first.
 */
#include "geom/pipeline/stages.h"

#include "core/context.h"
#include "geom/kernel/kernels.h"
#include "geom/light/light.h"
#include "geom/pipeline/submit.h"

namespace qm {
namespace {

// With none of these, the transform is all there is to do.
constexpr Flags<Stage> kFullProcessorStages = kEyeStages | Stage::kUserClip | TextureStagesOf(0) | TextureStagesOf(1);

// A vertex outside the volume may well have no window coordinates, since clipping replaces it. One inside must.
void MarkUndrawableVertices(VertexBatch& batch, ClipSummary& summary) {
  // The AND is built anew because marking adds bits to single codes, while the OR can only gain
  // bits. If all vertices turn out undrawable, the AND keeps kClipUndrawable and the batch counts
  // as wholly outside.
  summary.codesAnd = ~0u;
  for (uint32_t i = 0; i < batch.vertexCount; ++i) {
    uint32_t& code = batch.clipCodes[i];
    if (!IsFinite(batch.clipCoords[i]) || (code == 0 && !IsFinite(batch.windowCoords[i]))) code |= kClipUndrawable;
    summary.codesOr |= code;
    summary.codesAnd &= code;
  }
}

// Chooses the kernel by position size: the table starts at two components, so three components
// take entry 1. User clip planes go through a separate kernel, which tests the eye positions and
// therefore needs the eye stage to have run.
void RunKernel(GLContext& ctx, const ProjectKernels& kernels) {
  VertexBatch& batch = ctx.batch;
  const ProjectJob job{.matrix = ctx.matrices.modelview.Top().composite.elements.data(),
                       .positions = batch.positions,
                       .clipCoords = batch.clipCoords,
                       .windowCoords = batch.windowCoords,
                       .clipCodes = batch.clipCodes,
                       .viewportScale = ctx.viewportXform.scale,
                       .viewportOffset = ctx.viewportXform.offset,
                       .count = batch.vertexCount};
  const unsigned components = PositionComponents(batch);
  ClipSummary summary;
  if (batch.stageBits.Has(Stage::kUserClip)) {
    const UserPlanes planes{ctx.transform.clipPlanes.data(), ctx.enables.clipPlanes, batch.eyePositions};
    summary = XformClipProjectUserPlanes(job, components, planes);
  } else {
    summary = kernels[components - 2](job);
  }
  if (!summary.allFinite) MarkUndrawableVertices(batch, summary);
  // A bit left in the AND means that all vertices lie outside the same plane. With codes 1 and 3
  // the AND is 1 and the batch is outside; with 1 and 2 it is 0, and `clipOr` becomes 3.
  batch.clipOr = summary.codesAnd != 0 ? kClipAllOutside : summary.codesOr;
}

const ProjectKernels& KernelsOf(const GLContext& ctx) {
  if (ctx.capabilities.Has(Capability::kSse)) return kXformSseClipProject;
  return ctx.capabilities.Has(Capability::k3DNow) ? kXform3DNowClipProject : kXformClipProject;
}

// False when nothing of the batch can be seen.
bool RunStages(GLContext& ctx, const ProjectKernels& kernels) {
  const VertexBatch& batch = ctx.batch;
  // Has to come before the kernel, which may overwrite the object positions with clip coordinates
  // and may read the eye positions.
  if (batch.stageBits.Any(kEyeStages)) LightVertexBatch(ctx);
  RunKernel(ctx, kernels);
  if (batch.clipOr == kClipAllOutside) return false;
  if (batch.stageBits.Has(Stage::kVertexFog)) VtxFogBatch(ctx);
  for (unsigned slot = 0; slot < ctx.texture.unitsInEffectCount; ++slot) TexCoordStageBatch(ctx, slot);
  return true;
}

// The result of RunStages can be dropped, because VtxSubmitBatch reads `clipOr` itself and still
// has to restart the line stipple for a batch that is not seen.
void VtxProcessBatchFull(GLContext& ctx) {
  RunStages(ctx, KernelsOf(ctx));
  VtxSubmitBatch(ctx);
}

// The kernel table is a template argument, so each processor is a plain function that fits
// BatchProcessor and makes no choice at run time.
template <const ProjectKernels& kKernels>
void VtxProcessBatch(GLContext& ctx) {
  RunKernel(ctx, kKernels);
  VtxSubmitBatch(ctx);
}

}  // namespace

BatchProcessor VtxChooseBatchProcessor(const GLContext& ctx) {
  if (ctx.batch.stageBits.Any(kFullProcessorStages)) return VtxProcessBatchFull;
  if (ctx.capabilities.Has(Capability::kSse)) return VtxProcessBatch<kXformSseClipProject>;
  if (ctx.capabilities.Has(Capability::k3DNow)) return VtxProcessBatch<kXform3DNowClipProject>;
  return VtxProcessBatch<kXformClipProject>;
}

// Uses the plain kernels whatever the processor offers, unlike XformBatch.
bool VtxProcessBatchNoSubmit(GLContext& ctx) { return RunStages(ctx, kXformClipProject); }

void XformBatch(GLContext& ctx) { RunKernel(ctx, KernelsOf(ctx)); }

// Works on a range, so sources and results are both offset by `first`. At least one position size
// must be known for the right transform: with no size bit set, positions are read as two
// components.
void XformEyeCoords(VertexBatch& batch, const float* modelview, const float* normalMatrix, uint32_t first,
                    uint32_t count) {
  if (batch.stageBits.Has(Stage::kEyeNormals))
    batch.procs.xformNormalProc(normalMatrix, batch.normals.From(first), batch.eyeNormals + first, count);
  if (batch.stageBits.Has(Stage::kEyePositions)) {
    const EyePointsProc procs[] = {XformEyePoints2, batch.procs.xformEye3Proc, XformEyePoints4};
    procs[PositionComponents(batch) - 2](modelview, batch.positions.From(first), batch.eyePositions + first, count);
  }
}

}  // namespace qm
