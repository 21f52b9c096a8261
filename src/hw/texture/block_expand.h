// Decoding one texel of a compressed block. `index` counts the block's sixteen texels row by row.
#pragma once

#include <cstdint>

#include "core/texture/texel.h"
#include "hw/dxt/block_format.h"

namespace qm {

// Always opaque.
Texel TexelExpandDxt1(const ColorBlock& block, uint32_t index);

// Sixteen alphas of four bits, then a colour block that is read like one of DXT1.
Texel TexelExpandDxt3(const AlphaColorBlock& block, uint32_t index);

// Interpolated alphas, then a colour block that always has four colours.
Texel TexelExpandDxt5(const AlphaColorBlock& block, uint32_t index);

}  // namespace qm
