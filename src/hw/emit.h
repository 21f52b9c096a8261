// The emitters, which turn vertices of the batch into draw packets. All run inside the render-access bracket.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "wire/packets.h"

namespace qm {

struct GLContext;

using RangeEmitter = void (*)(GLContext& ctx, Primitive primitive, uint32_t first, uint32_t count);
using IndexedEmitter = void (*)(GLContext& ctx, Primitive primitive, const uint32_t* indices, uint32_t count);

// What a table emitter reads from the batch and sends.
struct VertexLayout {
  unsigned texSets;      // 0 to 2
  bool constantColor;    // the batch's constant colour for every vertex
  bool specular;         // for separate specular colour or vertex fog
  bool packedTexCoords;  // two floats a vertex instead of four

  constexpr size_t TexStride() const { return packedTexCoords ? 2 : 4; }
  constexpr unsigned Index() const { return texSets | constantColor << 2 | specular << 3 | packedTexCoords << 4; }
};

constexpr VertexLayout LayoutOf(unsigned index) {
  return {index & 3, (index & 4) != 0, (index & 8) != 0, (index & 16) != 0};
}

// Indexed by VertexLayout::Index. The entries for three texture sets are null.
struct DmaEmitterTable {
  static constexpr unsigned kSize = 32;
  std::array<RangeEmitter, kSize> range;
  std::array<IndexedEmitter, kSize> indexed;
};

extern const DmaEmitterTable kDmaEmitters;
// The same words, copied with 64-bit moves.
extern const DmaEmitterTable kDmaEmittersMmx;

// For projective texture coordinates. They draw nothing without coordinates in the first slot.
void DmaEmitGeneric(GLContext& ctx, Primitive primitive, uint32_t first, uint32_t count);
void DmaEmitGenericIndexed(GLContext& ctx, Primitive primitive, const uint32_t* indices, uint32_t count);

// The chip draws only triangles, so each point or line becomes a small fan or strip.
void DmaEmitPointQuad(GLContext& ctx, uint32_t index);
void DmaEmitAttenuatedPoint(GLContext& ctx, uint32_t index);
void DmaEmitLineQuad(GLContext& ctx, uint32_t a, uint32_t b);
void DmaEmitSmoothLine(GLContext& ctx, uint32_t a, uint32_t b);
void DmaEmitSmoothLineDepthTested(GLContext& ctx, uint32_t a, uint32_t b);
void DmaEmitSmoothLineTextured(GLContext& ctx, uint32_t a, uint32_t b);

// Stand in for the decomposers, and run the saved ones once for each visible rectangle of the window.
void HwDrawPerClipRect(GLContext& ctx, uint32_t mode, uint32_t first, uint32_t count);
void HwDrawPerClipRectIndexed(GLContext& ctx, uint32_t mode, const uint32_t* indices, uint32_t count);

}  // namespace qm
