// The per-vertex stages between the vertex commands and the submission, and the processors that run them in order.
#pragma once

#include "geom/batch_state.h"

namespace qm {

// The stages that LightVertexBatch runs.
inline constexpr Flags<Stage> kEyeStages = Stage::kLighting | Stage::kEyePositions | Stage::kEyeNormals;

constexpr Flags<Stage> TextureStagesOf(unsigned unit) {
  return NthFlag(Stage::kTexGen0, unit) | NthFlag(Stage::kTexMatrix0, unit);
}

constexpr SizeBit PositionSizeBit(unsigned components) { return NthFlag(SizeBit::kPosition2, components - 2); }

// The widest that any queued position was given with.
inline unsigned PositionComponents(const VertexBatch& batch) {
  if (batch.positionSizeBits.Has(SizeBit::kPosition4)) return 4;
  return batch.positionSizeBits.Has(SizeBit::kPosition3) ? 3 : 2;
}

using BatchProcessor = void (*)(GLContext& ctx);

BatchProcessor VtxChooseBatchProcessor(const GLContext& ctx);

// Makes the clip coordinates, clip codes and window coordinates with the processor's own kernel, and sets `clipOr`.
void XformBatch(GLContext& ctx);

// Generates the coordinates of the unit in a slot, or applies its matrix, or both, as the stage bits say.
void TexCoordStageBatch(GLContext& ctx, unsigned slot);

// Runs every stage and draws nothing. False when all vertices lie outside one plane or cannot be drawn.
[[nodiscard]] bool VtxProcessBatchNoSubmit(GLContext& ctx);

// Writes the fog factors of the batch into the alpha bytes of its specular colours, and keeps the distance that each
// came from, for the vertices that clipping makes.
void VtxFogBatch(GLContext& ctx);

// The eye coordinates that the stages in force ask for, for vertices [first, first + count). `normalMatrix` is the
// transposed inverse of `modelview`, and is read only under Stage::kEyeNormals.
void XformEyeCoords(VertexBatch& batch, const float* modelview, const float* normalMatrix, uint32_t first,
                    uint32_t count);

}  // namespace qm
