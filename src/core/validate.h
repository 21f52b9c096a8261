// The validation that the software paths need. The chip's own is HwValidateState.
#pragma once

namespace qm {

struct GLContext;

// Computes the derived flags, runs the pickers of the dirty groups and clears the dirty mask. The chip's validation
// must have seen the mask first.
void ValidateState(GLContext& ctx);

// The same with every group taken as dirty, for the chip's validation leaves no trace of what changed.
void ValidateAllState(GLContext& ctx);

}  // namespace qm
