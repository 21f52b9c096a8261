// Setting up the register shadow, and sending it to the chip.
#pragma once

namespace qm {

struct GLContext;

// Loads the power-on values and leaves nothing dirty.
void HwShadowDefaults(GLContext& ctx);
void HwShadowMarkAllDirty(GLContext& ctx);

// Both run under the hardware lock and leave nothing dirty. Neither sends the two buffer address registers.
void HwEmitDirtyRegisters(GLContext& ctx);
void HwEmitAllRegisters(GLContext& ctx);

}  // namespace qm
