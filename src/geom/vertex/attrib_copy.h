// The routines that give a new vertex the current attributes, each for one set of them.
#pragma once

#include <cstdint>

namespace qm {

struct GLContext;

// Chooses the batch's `attribCopyProc`, which copies only what the stages in force will read.
void VtxSelectAttribCopy(GLContext& ctx);

void VtxCopyAllAttribs(GLContext& ctx, uint32_t vertex);

}  // namespace qm
