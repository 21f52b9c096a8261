// The life cycle and validation of the vertex batch, and the ways in for those who put vertices there themselves.
#pragma once

#include "geom/batch_state.h"

namespace qm {

// The buffers go with the context.
[[nodiscard]] bool VtxAllocBatchBuffers(GLContext& ctx);

// The last step of the hardware validation: derives the stages and chooses the attribute copy, the decomposers and the
// point and line procedures. It runs ValidateState under `softwareFallback`, and otherwise leaves the dirty mask alone.
void VtxValidatePipeline(GLContext& ctx);

// Switches the per-vertex fog stage; for the hardware fog validation, ahead of VtxValidatePipeline.
void VtxSetVertexFog(GLContext& ctx, bool on);

// Points the result arrays at their buffers and chooses the batch processor.
void VtxPrepareBatch(GLContext& ctx);

// Forgets the queued vertices and the primitive that they belonged to.
void VtxResetBatch(VertexBatch& batch);

// Makes the batch empty and ready for vertices in its own buffers. The state must be valid.
void VtxOpenBatch(GLContext& ctx);

// Opens the batch with one vertex of `components` components that carries every current attribute.
void VtxLoadSingleVertex(GLContext& ctx, const Vec4& position, unsigned components);

// For whoever has changed the batch's pointers or format: the next primitive sets them all up again.
void VtxInvalidateBatch(GLContext& ctx);

}  // namespace qm
