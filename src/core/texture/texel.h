// A texel as the processor sees it, and the routines through which the software paths read a level.
#pragma once

#include <array>
#include <cstdint>

namespace qm {

struct TexInEffect;
struct TexLevel;

// Luminance stands in r, g and b, intensity in all four. A format without alpha gives 255, one without colour 0.
struct alignas(4) Texel {
  uint8_t r, g, b, a;
};

// In the order (row0, column0), (row0, column1), (row1, column0), (row1, column1). Each word is a Texel's bytes: the
// compiler would take an array of texels apart byte by byte.
using TexelQuad = std::array<uint32_t, 4>;

// Rows and columns count from the first texel inside the border. A level with a border takes -1 up to its inner size.
// One without takes any position, and gives the border colour outside its texels.
using TexelFetchProc = Texel (*)(const TexLevel& level, const TexInEffect& texture, int32_t row, int32_t column);
using TexelFetchQuadProc = void (*)(const TexLevel& level, const TexInEffect& texture, int32_t row0, int32_t row1,
                                    int32_t column0, int32_t column1, TexelQuad& out);

// What a level without an image answers.
inline Texel TexelFetchEmpty(const TexLevel&, const TexInEffect&, int32_t, int32_t) { return {}; }

// The bits of each component, as the queries report them.
struct ComponentSizes {
  uint8_t red, green, blue, alpha, luminance, intensity;
};

}  // namespace qm
