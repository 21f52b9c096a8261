// Programs the chip's two texture stages from the texture units in effect.
#pragma once

namespace qm {

struct GLContext;

// Also makes the textures and their palette resident. Sets `comboSoftwareFlag`, and leaves the registers as they were,
// when a texture or an environment has no form on the chip or finds no video memory.
void HwValidateTextureUnits(GLContext& ctx);

}  // namespace qm
