// The batch's buffers, and which of them its arrays point at.
#include "geom/pipeline/batch.h"

#include "core/memory.h"
#include "geom/array/arrays.h"
#include "geom/kernel/kernels.h"
#include "geom/pipeline/stages.h"
#include "geom/vertex/attrib_copy.h"

namespace qm {
namespace {

// Switching the sources makes the result arrays out of date, since some of them point straight at
// a source. Hence `prepareNeeded`, which VtxOpenBatch acts on.
void UseOwnBuffers(GLContext& ctx) {
  VertexBatch& batch = ctx.batch;
  const BatchBuffers& buffers = *batch.buffers;
  batch.positions = {&buffers.positionBuffer[0].x, sizeof(Vec4)};
  batch.normals = {&buffers.normalBuffer[0].x, sizeof(Vec3)};
  for (unsigned unit = 0; unit < kMaxTextureUnits; ++unit)
    batch.texCoords[unit] = {buffers.texCoordBuffer[unit].data(), sizeof(Vec4)};
  batch.fogCoords = {buffers.fogCoordBuffer.data(), sizeof(float)};
  batch.edgeFlags = buffers.edgeFlagBuffer.data();
  batch.ownBuffersInUse = BatchSource::kOwnBuffers;
  batch.prepareNeeded = true;
  ArrMarkAllDirty(ctx);
}

// A null array tells later stages that the output is off. The front specular words are also needed
// for vertex fog alone, because their alpha byte carries the fog factor. Without lighting the
// queued colours themselves serve as the front colours.
void PointAtColors(VertexBatch& batch) {
  BatchBuffers& buffers = *batch.buffers;
  const bool twoSided = batch.modeBits.Has(DrawMode::kTwoSided);
  const bool separate = batch.stageBits.Has(Stage::kSeparateSpecular);
  batch.frontColors = (batch.stageBits.Has(Stage::kLighting) ? buffers.frontColorBuffer : buffers.colorBuffer).data();
  batch.backColors = twoSided ? buffers.backColorBuffer.data() : nullptr;
  batch.frontSpecular =
      separate || batch.stageBits.Has(Stage::kVertexFog) ? buffers.frontSpecularBuffer.data() : nullptr;
  batch.backSpecular = separate && twoSided ? buffers.backSpecularBuffer.data() : nullptr;
  batch.fogDistances = batch.stageBits.Has(Stage::kVertexFog) ? buffers.fogDistanceBuffer.data() : nullptr;
}

// A source that no stage changes is its own result. If it is client memory, nothing writes to it: the submission takes
// a copy before clipping does.
void PointAtPassedSources(GLContext& ctx) {
  VertexBatch& batch = ctx.batch;
  batch.texCoordOut = {};
  // Sources are indexed by unit and results by slot, without gaps. If only unit 1 is in effect,
  // slot 0 takes the coordinates of unit 1.
  for (unsigned slot = 0; slot < ctx.texture.unitsInEffectCount; ++slot) {
    const unsigned unit = ctx.texture.unitsInEffect[slot];
    batch.texCoordOut[slot] = batch.stageBits.Any(TextureStagesOf(unit))
                                  ? batch.buffers->texCoordOutBuffer[slot].data()
                                  : const_cast<float*>(batch.texCoords[unit].first);
  }
  // Null unless polygons are drawn unfilled, and HiddenEdge relies on that to leave the flags
  // alone.
  batch.edgeFlagsOut = batch.stageBits.Has(Stage::kUnfilled) ? const_cast<uint8_t*>(batch.edgeFlags) : nullptr;
}

}  // namespace

// Must succeed before the other functions here are used, as they dereference `buffers`. The
// transforms are chosen here once, since they depend only on the processor.
bool VtxAllocBatchBuffers(GLContext& ctx) {
  VertexBatch& batch = ctx.batch;
  batch.buffers = Allocate<BatchBuffers>(ctx);
  if (!batch.buffers) return false;

  batch.eyePositions = batch.buffers->eyePositionBuffer.data();
  batch.eyeNormals = batch.buffers->eyeNormalBuffer.data();
  batch.procs.xformEye3Proc = XformEyePoints3;
  batch.procs.xformNormalProc = XformNormals;
  // SSE wins when both are present. It replaces the point transform only, while 3DNow! replaces
  // the normal transform too.
  if (ctx.capabilities.Has(Capability::kSse)) {
    batch.procs.xformEye3Proc = XformSsePoints3;
  } else if (ctx.capabilities.Has(Capability::k3DNow)) {
    batch.procs.xformEye3Proc = XformEyePoints3Loop;
    batch.procs.xformNormalProc = XformNormalsRenorm;
  }
  UseOwnBuffers(ctx);
  return true;
}

// Everything here follows from the stage bits, the mode bits, the units in effect and the source
// pointers, so a change to one of these calls for another run.
void VtxPrepareBatch(GLContext& ctx) {
  VertexBatch& batch = ctx.batch;
  BatchBuffers& buffers = *batch.buffers;
  // These flags start clear at each preparation, so one that was set before this call is lost.
  batch.vertexFormatCode.Clear(VertexFormat::kConstantColor | VertexFormat::kTwoFloatTex |
                               VertexFormat::kWideTexCoords);
  batch.procs.process = VtxChooseBatchProcessor(ctx);

  // Fetched positions are kept, because a later fetch may run some stages again without reading them anew.
  const bool keepPositions = batch.objectNeeds || batch.ownBuffersInUse == BatchSource::kFetched;
  // When the positions need not be kept, the clip coordinates overwrite them in place. Whatever
  // needs object positions must then read them before the kernel runs.
  batch.clipCoords = (keepPositions ? buffers.clipCoordBuffer : buffers.positionBuffer).data();
  batch.clipCodes = buffers.clipCodeBuffer.data();
  batch.windowCoords = buffers.windowBuffer.data();
  PointAtColors(batch);
  PointAtPassedSources(ctx);

  // The triangle emitters depend on the vertex format, so the next submission has to choose them
  // again.
  batch.emittersDirty = true;
  batch.prepareNeeded = false;
}

// Pointers and stage bits stay as they are, so a further batch from the same buffers needs no new
// preparation.
void VtxResetBatch(VertexBatch& batch) {
  batch.vertexCount = batch.litCount = batch.vertexLimit = 0;
  batch.stripContinues = batch.loopIsOpen = false;
}

void VtxOpenBatch(GLContext& ctx) {
  VertexBatch& batch = ctx.batch;
  VtxResetBatch(batch);
  // The bits gather the sizes of the queued positions. Left over from an earlier batch, one
  // position of four components would keep this one on the four-component kernels.
  batch.positionSizeBits = {};
  // Comes before the test of `prepareNeeded`, because UseOwnBuffers sets that flag.
  if (batch.ownBuffersInUse != BatchSource::kOwnBuffers) UseOwnBuffers(ctx);
  if (batch.prepareNeeded) VtxPrepareBatch(ctx);
}

// `components` must be 2 to 4. The batch is opened first, since opening resets the count and the
// size bits that are set here.
void VtxLoadSingleVertex(GLContext& ctx, const Vec4& position, unsigned components) {
  VtxOpenBatch(ctx);
  ctx.batch.vertexCount = 1;
  ctx.batch.positionSizeBits = PositionSizeBit(components);
  ctx.batch.buffers->positionBuffer[0] = position;
  VtxCopyAllAttribs(ctx, 0);
}

// Being stale differs from kOwnBuffers, so the next VtxOpenBatch goes through UseOwnBuffers and
// then prepares the batch.
void VtxInvalidateBatch(GLContext& ctx) {
  ctx.batch.ownBuffersInUse = BatchSource::kStale;
  ArrMarkAllDirty(ctx);
}

}  // namespace qm
