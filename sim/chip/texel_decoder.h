// Turns the bytes of a texel, in any of the card's formats, into a colour.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "sim/chip/shade.h"
#include "sim/chip/texture_tiling.h"
#include "wire/registers.h"

namespace sim {

// Faults on a code that is no format.
TexelKind KindOfFormat(qm::CardFormat format);

bool IsPaletted(qm::CardFormat format);

// `bytes` is the texel, or the block around texel (column, row). Channels that the format lacks read as 1.
Shade DecodeTexel(qm::CardFormat format, std::span<const std::byte> bytes, uint32_t column, uint32_t row,
                  std::span<const std::byte> palette);

}  // namespace sim
