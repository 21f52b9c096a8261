// A texel as the processor sees it, and the routines through which the software paths read a level.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "os/calling_convention.h"

namespace qm {

struct TexInEffect;
struct TexLevel;

// Luminance stands in r, g and b, intensity in all four. A format without alpha gives 255, one without colour 0.
struct alignas(4) Texel {
  uint8_t r, g, b, a;
};

// Where the four texels lie that a linear filter mixes.
struct QuadPosition {
  int32_t column0, column1, row0, row1;
};

// In the order (row0, column0), (row0, column1), (row1, column0), (row1, column1). Each word is a Texel's bytes: the
// compiler would take an array of texels apart byte by byte.
using TexelQuad = std::array<uint32_t, 4>;

// Rows and columns count from the first texel inside the border. A level with a border takes -1 up to its inner size.
// One without takes any position, and gives the border colour outside its texels.
using TexelFetchProc = Texel (*)(const TexLevel& level, const TexInEffect& texture, int32_t row, int32_t column);
using TexelFetchQuadsProc = void (*)(const TexLevel& level, const TexInEffect& texture, const QuadPosition* positions,
                                     TexelQuad* quads, int32_t count);

// The quad of what read(row, column) gives.
template <class Read>
QM_INLINE TexelQuad ReadQuad(const QuadPosition& at, const Read& read) {
  const auto word = [&](int32_t row, int32_t column) { return std::bit_cast<uint32_t>(read(row, column)); };
  return {word(at.row0, at.column0), word(at.row0, at.column1), word(at.row1, at.column0), word(at.row1, at.column1)};
}

// What a level without an image answers.
inline Texel TexelFetchEmpty(const TexLevel&, const TexInEffect&, int32_t, int32_t) { return {}; }

// The bits of each component, as the queries report them.
struct ComponentSizes {
  uint8_t red, green, blue, alpha, luminance, intensity;
};

}  // namespace qm
