// The texel fetches of levels with a border, which keep their image as component bytes in system memory.
#pragma once

#include <cstdint>

#include "core/texture/texel.h"

namespace qm {

Texel SwTexFetchLuminanceBorder(const TexLevel& level, const TexInEffect& texture, int32_t row, int32_t column);
Texel SwTexFetchLumAlphaBorder(const TexLevel& level, const TexInEffect& texture, int32_t row, int32_t column);
Texel SwTexFetchRgbBorder(const TexLevel& level, const TexInEffect& texture, int32_t row, int32_t column);
Texel SwTexFetchRgbaBorder(const TexLevel& level, const TexInEffect& texture, int32_t row, int32_t column);
Texel SwTexFetchAlphaBorder(const TexLevel& level, const TexInEffect& texture, int32_t row, int32_t column);
Texel SwTexFetchIntensityBorder(const TexLevel& level, const TexInEffect& texture, int32_t row, int32_t column);
Texel SwTexFetchIndexBorder(const TexLevel& level, const TexInEffect& texture, int32_t row, int32_t column);

}  // namespace qm
