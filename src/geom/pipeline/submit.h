// Hands a processed batch to the decomposers: whole where it can, and primitive by primitive where it needs clipping.
#pragma once

#include <cstdint>

#include "api/gl_types.h"

namespace qm {

struct GLContext;

// Draws the queued vertices in order, as the batch's own primitive mode.
void VtxSubmitBatch(GLContext& ctx);

// Draws from a fetched batch. Every index must be below its vertex count.
void VtxSubmitIndexed(GLContext& ctx, GLenum mode, uint32_t count, const uint32_t* indices);

// Whether polygons that cross only the side planes may go to the chip whole, given that they are InGuardBand.
bool VtxGuardBandApplies(const GLContext& ctx);

}  // namespace qm
