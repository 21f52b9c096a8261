#include "geom/vertex/begin_end.h"

#include <cstring>

#include "core/command.h"
#include "geom/light/light.h"
#include "geom/pipeline/batch.h"
#include "geom/vertex/point_texture.h"
#include "icd/access.h"
#include "icd/command_buffer.h"

namespace qm {
namespace {

// Where vertices wait while a piece of their primitive is drawn; neither that nor its clipping reaches these slots.
constexpr uint32_t kCarrySlot = kBatchCapacity - 3;
constexpr uint32_t kLoopStartSlot = kBatchCapacity - 1;

// The vertices that the next piece of a primitive starts with.
struct CarriedVertices {
  uint32_t count;
  uint32_t index[2];
};

constexpr CarriedVertices CarriedAtFlush(GLenum mode) {
  constexpr uint32_t kLast = kFlushVertices - 1;
  switch (mode) {
    case GL_LINE_STRIP:
    case GL_LINE_LOOP: return {1, {kLast}};
    case GL_TRIANGLE_STRIP:
    case GL_QUAD_STRIP: return {2, {kLast - 1, kLast}};
    case GL_TRIANGLE_FAN:
    case GL_POLYGON: return {2, {0, kLast}};
    default: return {};
  }
}

// No independent primitive is split, and a strip goes on with the winding that it started with.
static_assert(kFlushVertices % 3 == 0 && kFlushVertices % 4 == 0);

// Copies what a vertex was given and what lighting made of it, so that it is not lit again with a later material.
void CopyLitVertex(BatchBuffers& b, uint32_t to, uint32_t from) {
  const auto copy = [&](auto&... buffers) { ((buffers[to] = buffers[from]), ...); };
  copy(b.positionBuffer, b.normalBuffer, b.colorBuffer, b.edgeFlagBuffer, b.fogCoordBuffer);
  copy(b.frontColorBuffer, b.backColorBuffer, b.frontSpecularBuffer, b.backSpecularBuffer);
  copy(b.eyePositionBuffer, b.eyeNormalBuffer);
  for (auto& coords : b.texCoordBuffer) std::memcpy(&coords[4 * to], &coords[4 * from], sizeof(Vec4));
}

// The chip needs a q that was set before the primitive as much as one that is set inside it.
void NoteCurrentQ(GLContext& ctx) {
  if (ctx.hw.softwareFallback) return;
  for (unsigned slot = 0; slot < ctx.texture.unitsInEffectCount; ++slot) {
    const unsigned unit = ctx.texture.unitsInEffect[slot];
    if (ctx.current.texCoord[unit].w != 1) ctx.batch.positionSizeBits.Set(NthFlag(SizeBit::kTexCoord4Unit0, unit));
  }
}

// Fits the vertex format to what was given inside the primitive.
void AdjustVertexFormat(GLContext& ctx) {
  VertexBatch& batch = ctx.batch;
  VertexFormatCode& format = batch.vertexFormatCode;
  const auto before = format.bits();
  if (batch.positionSizeBits.Any(SizeBit::kTexCoord4Unit0 | SizeBit::kTexCoord4Unit1) && format.texSets != 0)
    format.Set(VertexFormat::kWideTexCoords);
  if (!batch.stageBits.Has(Stage::kLighting)) {
    format.Assign(VertexFormat::kConstantColor, !ctx.current.currentAttribDirty.Has(Attrib::kColor));
    batch.constantColor = ctx.current.packedColor;
  }
  if (format.bits() != before) batch.emittersDirty = true;
}

void DrawQueuedVertices(GLContext& ctx) {
  if (RenderAccess access{ctx}) {
    // Taking the lock may have validated again.
    if (ctx.batch.prepareNeeded) VtxPrepareBatch(ctx);
    AdjustVertexFormat(ctx);
    ctx.batch.procs.process(ctx);
  }
}

void CloseLongLoop(GLContext& ctx) {
  VertexBatch& batch = ctx.batch;
  LightQueuedVertices(ctx);
  CopyLitVertex(*batch.buffers, batch.vertexCount, kLoopStartSlot);
  batch.litCount = ++batch.vertexCount;
}

}  // namespace

bool PrimSetClass(GLContext& ctx, PrimitiveClass primitiveClass) {
  if (ctx.batch.primitiveClass == primitiveClass) return false;
  ctx.batch.primitiveClass = primitiveClass;
  MarkDirty(ctx, Dirty::kPrimitiveClass);
  return true;
}

void GLAPIENTRY glBegin(GLenum mode) {
  GLContext& ctx = CurrentContext();
  if (!IsPrimitiveMode(mode)) return StateSetError(GL_INVALID_ENUM);
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);

  if (PrimSetClass(ctx, PrimClassOf(mode)) && mode == GL_POINTS && ctx.point.attenuationActive)
    PrimBindPointCoverageTexture(ctx);
  if (ctx.beginMode == BeginMode::kNeedValidate) ctx.procs.validate(ctx);

  VtxOpenBatch(ctx);
  NoteCurrentQ(ctx);
  ctx.batch.primitiveMode = mode;
  ctx.batch.vertexLimit = kFlushVertices;
  ctx.current.currentAttribDirty = {};
  ctx.beginMode = BeginMode::kInside;
}

void PrimFlushVertices(GLContext& ctx) {
  VertexBatch& batch = ctx.batch;
  BatchBuffers& buffers = *batch.buffers;
  const GLenum mode = batch.primitiveMode;
  const CarriedVertices carried = CarriedAtFlush(mode);

  // The transform may overwrite the positions, so the copies are taken first.
  LightQueuedVertices(ctx);
  for (uint32_t i = 0; i < carried.count; ++i) CopyLitVertex(buffers, kCarrySlot + i, carried.index[i]);
  if (mode == GL_LINE_LOOP && !batch.loopIsOpen) {
    CopyLitVertex(buffers, kLoopStartSlot, 0);
    batch.loopIsOpen = true;
  }
  // The seam between two pieces of a polygon is an edge of neither.
  if (mode == GL_POLYGON) buffers.edgeFlagBuffer[kFlushVertices - 1] = buffers.edgeFlagBuffer[kCarrySlot] = 0;

  DrawQueuedVertices(ctx);

  for (uint32_t i = 0; i < carried.count; ++i) CopyLitVertex(buffers, i, kCarrySlot + i);
  batch.vertexCount = batch.litCount = carried.count;
  batch.stripContinues = mode == GL_LINE_STRIP || mode == GL_LINE_LOOP;
}

void GLAPIENTRY glEnd() {
  GLContext& ctx = CurrentContext();
  if (!InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  VertexBatch& batch = ctx.batch;
  if (batch.loopIsOpen) CloseLongLoop(ctx);
  if (batch.vertexCount >= PrimMinimumVertices(batch.primitiveMode) && HardwareBoundFlag()) DrawQueuedVertices(ctx);

  batch.vertexLimit = 0;
  // Taking the lock may have left a validation pending.
  ctx.beginMode = ctx.dirtyMask ? BeginMode::kNeedValidate : BeginMode::kOutside;
}

}  // namespace qm
