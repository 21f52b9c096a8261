// What the emitters share, and the body of the table emitters, which the plain and the MMX table each build with their
// own way to copy.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/make_table.h"
#include "hw/emit.h"
#include "icd/command_buffer.h"

namespace qm {

// The most vertices that a packet may hold so as to fit an empty command buffer. Being a multiple of 6, it keeps
// triangles whole and a strip's winding even.
QM_INLINE uint32_t PacketVertexLimit(const CommandBuffer& commands, uint32_t vertexWords) {
  const auto room = static_cast<uint32_t>(commands.end - commands.start) - 2;
  return room >= kMaxPacketVertices * vertexWords ? kMaxPacketVertices : room / vertexWords / 6 * 6;
}

// For the emitters that learn the layout only when they run.
QM_INLINE uint32_t VertexColor(const VertexBatch& batch, VertexLayout layout, size_t vertex) {
  if (layout.constantColor) return batch.constantColor;
  return batch.frontColors ? batch.frontColors[vertex] : 0;
}

// A run of vertices, indexed like a list of them.
struct VertexRun {
  size_t first;

  QM_INLINE size_t operator[](size_t i) const { return first + i; }
};

// `Copier` has Copy<kWords>(to, from), and Done() for the end of a packet. Give it internal linkage.
template <class Copier, VertexLayout kLayout, class Indices>
QM_INLINE void DmaEmit(GLContext& ctx, Primitive primitive, Indices indices, uint32_t count) {
  constexpr uint32_t kSkipBits = DrawSkipBits(kLayout.specular, kLayout.texSets);
  constexpr uint32_t kVertexWords = DrawVertexWords(kSkipBits);
  constexpr size_t kTexStride = kLayout.TexStride();

  // Held in locals, or every store into the packet would force them to be read again.
  const VertexBatch& batch = ctx.batch;
  const Vec4* const positions = batch.windowCoords;
  const uint32_t* const colors = batch.frontColors;
  const uint32_t constantColor = batch.constantColor;
  const uint32_t* const speculars = batch.frontSpecular;
  const float* const texCoords[] = {batch.texCoordOut[0], batch.texCoordOut[1]};

  const uint32_t limit = PacketVertexLimit(ctx.device.commands, kVertexWords);
  for (size_t next = 0; next < count;) {
    const uint32_t vertices = Min(count - static_cast<uint32_t>(next), limit);
    const size_t words = 1 + vertices * kVertexWords;
    uint32_t* out = HwReserveCommandSpace(ctx, words);
    *out++ = DrawPacketHeader(primitive, vertices, kSkipBits, next > 0);
    for (const size_t end = next + vertices; next < end; ++next) {
      const size_t vertex = indices[next];
      Copier::template Copy<4>(out, &positions[vertex]);
      out += 4;
      *out++ = kLayout.constantColor ? constantColor : colors[vertex];
      if constexpr (kLayout.specular) *out++ = speculars[vertex];
      for (unsigned set = 0; set != kLayout.texSets; ++set, out += 2) {
        Copier::template Copy<2>(out, texCoords[set] + vertex * kTexStride);
      }
    }
    Copier::Done();
    HwCommitCommandSpace(ctx, words);
  }
}

template <class Copier, VertexLayout kLayout>
void DmaEmitRange(GLContext& ctx, Primitive primitive, uint32_t first, uint32_t count) {
  DmaEmit<Copier, kLayout>(ctx, primitive, VertexRun{first}, count);
}

template <class Copier, VertexLayout kLayout>
void DmaEmitIndexed(GLContext& ctx, Primitive primitive, const uint32_t* indices, uint32_t count) {
  DmaEmit<Copier, kLayout>(ctx, primitive, indices, count);
}

// Without texture coordinates their stride makes no difference, and two entries share an emitter.
constexpr VertexLayout CanonicalLayoutOf(unsigned index) {
  VertexLayout layout = LayoutOf(index);
  if (layout.texSets == 0) layout.packedTexCoords = false;
  return layout;
}

template <class Copier>
consteval DmaEmitterTable MakeEmitterTable() {
  return {MakeTable<DmaEmitterTable::kSize>([]<unsigned kIndex>() -> RangeEmitter {
            if constexpr (LayoutOf(kIndex).texSets > kTexStageCount)
              return nullptr;
            else
              return &DmaEmitRange<Copier, CanonicalLayoutOf(kIndex)>;
          }),
          MakeTable<DmaEmitterTable::kSize>([]<unsigned kIndex>() -> IndexedEmitter {
            if constexpr (LayoutOf(kIndex).texSets > kTexStageCount)
              return nullptr;
            else
              return &DmaEmitIndexed<Copier, CanonicalLayoutOf(kIndex)>;
          })};
}

}  // namespace qm
