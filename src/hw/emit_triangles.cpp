// The plain table of triangle emitters, and the two emitters for projective texture coordinates.
#include <bit>
#include <cstring>

#include "hw/emit_vertices.h"

namespace qm {
namespace {

struct PlainCopier {
  template <size_t kWords>
  QM_INLINE static void Copy(uint32_t* to, const void* from) {
    std::memcpy(to, from, kWords * sizeof *to);
  }

  QM_INLINE static void Done() {}
};

// The chip has no q. Both sets are divided by the first one's, and it goes into w, so that the chip's own perspective
// correction undoes the division.
uint32_t* WriteProjectiveVertex(uint32_t* out, const VertexBatch& batch, VertexLayout layout, size_t vertex) {
  const size_t texIndex = vertex * layout.TexStride();
  const float given = layout.packedTexCoords ? 1 : batch.texCoordOut[0][texIndex + 3];
  const float q = given != 0 ? given : 1;

  const Vec4& position = batch.windowCoords[vertex];
  PlainCopier::Copy<3>(out, &position);
  out += 3;
  *out++ = std::bit_cast<uint32_t>(q * position.w);
  *out++ = VertexColor(batch, layout, vertex);
  *out++ = layout.specular ? batch.frontSpecular[vertex] : kNoSpecular;
  for (const float* coords : batch.texCoordOut) {
    *out++ = coords ? std::bit_cast<uint32_t>(coords[texIndex] / q) : 0;
    *out++ = coords ? std::bit_cast<uint32_t>(coords[texIndex + 1] / q) : 0;
  }
  return out;
}

template <class Indices>
void EmitProjective(GLContext& ctx, Primitive primitive, Indices indices, uint32_t count) {
  constexpr uint32_t kSkipBits = DrawSkipBits(true, kTexStageCount);
  constexpr uint32_t kVertexWords = DrawVertexWords(kSkipBits);
  if (!ctx.batch.texCoordOut[0]) return;

  // These packets announce a continuation instead of being one. The chip tells by what comes before the first.
  const uint32_t limit = PacketVertexLimit(ctx.device.commands, kVertexWords);
  if (count > limit) HwQueueWords(ctx, kSyncWord);

  const VertexLayout layout = ctx.batch.vertexFormatCode.Layout();
  for (uint32_t next = 0; next < count;) {
    const uint32_t vertices = Min(count - next, limit);
    const uint32_t end = next + vertices;
    const size_t words = 1 + vertices * kVertexWords;
    uint32_t* out = HwReserveCommandSpace(ctx, words);
    *out++ = DrawPacketHeader(primitive, vertices, kSkipBits, end < count);
    for (; next < end; ++next) out = WriteProjectiveVertex(out, ctx.batch, layout, indices[next]);
    HwCommitCommandSpace(ctx, words);
  }
}

}  // namespace

constinit const DmaEmitterTable kDmaEmitters = MakeEmitterTable<PlainCopier>();

void DmaEmitGeneric(GLContext& ctx, Primitive primitive, uint32_t first, uint32_t count) {
  EmitProjective(ctx, primitive, VertexRun{first}, count);
}

void DmaEmitGenericIndexed(GLContext& ctx, Primitive primitive, const uint32_t* indices, uint32_t count) {
  EmitProjective(ctx, primitive, indices, count);
}

}  // namespace qm
