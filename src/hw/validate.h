// Hardware validation: turns dirty GL state into register values and decides between the chip and software.
#pragma once

namespace qm {

struct GLContext;

// The context's validation procedure: validates, clears the dirty mask and carries out a pending clear.
void HwValidatePending(GLContext& ctx);

// Walks the dirty groups and ends with the geometry pipeline's validation. Leaves the dirty mask set.
void HwValidateState(GLContext& ctx);

// Turns the chip's culling off, or back on by the cull face and front face in force.
void HwUpdateCullRegister(GLContext& ctx, bool cull);

// Chooses the draw buffer record, the access masks, and the access and lock procedures.
void HwPickBufferProcs(GLContext& ctx);

// Makes the next drawing command validate.
void HwMarkStateInvalid(GLContext& ctx);

// The level of detail at which the chip turns from magnifying a texture to minifying it.
constexpr float HwReturnHalf() { return 0.5f; }

}  // namespace qm
