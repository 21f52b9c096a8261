// The layout of compressed blocks, which the encoder, the decoders and the texture loader share.
#pragma once

#include <cstdint>

#include "base/multiples.h"
#include "wire/field.h"

namespace qm {

inline constexpr uint32_t kBlockSide = 4;

// How many blocks cover so many texels of a row or column.
template <class Integer>
constexpr Integer BlocksAlong(Integer texels) {
  return DivideRoundingUp(texels, static_cast<Integer>(kBlockSide));
}

// Red, green and blue of an endpoint.
inline constexpr BitField kEndpointFields[] = {{11, 5}, {5, 6}, {0, 5}};

// A whole block of 8 bytes, or the second half of one of 16. Texels count row by row.
struct ColorBlock {
  static constexpr BitField IndexField(uint32_t texel) { return {2 * texel, 2}; }

  uint16_t first, second;  // the endpoints
  uint32_t indices;
};
static_assert(sizeof(ColorBlock) == 8);

// A block of 16 bytes.
struct AlphaColorBlock {
  // DXT3: four bits of alpha for each texel.
  constexpr uint32_t ExplicitAlpha(uint32_t texel) const { return alphas >> 4 * texel & 0xF; }
  // DXT5: the two end alphas, a byte each, then a code of three bits for each texel.
  constexpr uint32_t EndAlpha(uint32_t end) const { return alphas >> 8 * end & 0xFF; }
  constexpr uint32_t AlphaCode(uint32_t texel) const { return alphas >> (16 + 3 * texel) & 7; }

  uint64_t alphas;
  ColorBlock colors;
};
static_assert(sizeof(AlphaColorBlock) == 16);

}  // namespace qm
