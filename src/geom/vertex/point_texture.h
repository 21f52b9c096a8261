// The texture that makes the chip's square points round while their size follows their distance.
#pragma once

#include <cstdint>

namespace qm {

struct GLContext;

// Binds the coverage texture on the active unit, building it if need be, and switches modulation with it on. The
// application sees all of this.
void PrimBindPointCoverageTexture(GLContext& ctx);

// Fills size x size RGBA texels with a white disc whose alpha falls off over one texel.
void PrimBuildPointCoverageTexture(uint32_t* texels, int size);

}  // namespace qm
