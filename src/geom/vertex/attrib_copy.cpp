/*
 * Keeps the tests for needed attributes out of the per-vertex path. A copying routine is
 * instantiated at compile time for each set of attributes, and a table indexed by the set's bits
 * holds their addresses. Selection gathers the set from the state in force and stores the matching
 * pointer in the batch, and glVertex then calls it for each vertex it queues. A change to any
 * state read there calls for a new selection before more vertices arrive.
 */
#include "geom/vertex/attrib_copy.h"

#include <cstring>

#include "base/make_table.h"
#include "core/context.h"

namespace qm {
namespace {

constexpr unsigned kAttribSets = 64;

template <unsigned kBits>
void CopyAttribs(GLContext& ctx, uint32_t vertex) {
  constexpr auto kSet = Flags<Attrib>::FromBits(kBits);
  const CurrentAttribs& current = ctx.current;
  BatchBuffers& buffers = *ctx.batch.buffers;
  // The buffer is flat with four floats to a vertex, so vertex 5 starts at element 20.
  const auto copyTexCoord = [&](unsigned unit) {
    std::memcpy(&buffers.texCoordBuffer[unit][4 * size_t{vertex}], &current.texCoord[unit], sizeof(Vec4));
  };
  if constexpr (kSet.Has(Attrib::kNormal)) buffers.normalBuffer[vertex] = current.normal;
  if constexpr (kSet.Has(Attrib::kColor)) buffers.colorBuffer[vertex] = current.packedColor;
  if constexpr (kSet.Has(Attrib::kEdgeFlag)) buffers.edgeFlagBuffer[vertex] = current.edgeFlag;
  if constexpr (kSet.Has(Attrib::kTexCoord0)) copyTexCoord(0);
  if constexpr (kSet.Has(Attrib::kTexCoord1)) copyTexCoord(1);
  if constexpr (kSet.Has(Attrib::kFogCoord)) buffers.fogCoordBuffer[vertex] = current.fogCoord;
}

// Unit 1 never goes without unit 0, which saves a quarter of the routines.
constexpr auto kAttribCopyTable = MakeTable<kAttribSets>([]<unsigned kBits> {
  constexpr auto kSet = Flags<Attrib>::FromBits(kBits);
  return &CopyAttribs<(kSet.Has(Attrib::kTexCoord1) ? kSet | Attrib::kTexCoord0 : kSet).bits()>;
});

}  // namespace

void VtxSelectAttribCopy(GLContext& ctx) {
  Flags<Attrib> needed = ctx.enables.Has(Enable::kLighting) ? Attrib::kNormal : Attrib::kColor;
  // Feedback replaces the choice made by lighting, while the tests below add to whichever set
  // stands.
  if (ctx.renderMode == GL_FEEDBACK) needed = Attrib::kNormal | Attrib::kColor | Attrib::kEdgeFlag;
  if (!ctx.polygon.BothFilled()) needed.Set(Attrib::kEdgeFlag);
  if (ctx.batch.stageBits.Has(Stage::kEyeNormals)) needed.Set(Attrib::kNormal);
  // The bit follows the unit number and not the slot: unit 1 alone, in slot 0, asks for
  // kTexCoord1.
  for (unsigned slot = 0; slot < ctx.texture.unitsInEffectCount; ++slot)
    needed.Set(NthFlag(Attrib::kTexCoord0, ctx.texture.unitsInEffect[slot]));
  if (ctx.enables.Has(Enable::kFog) && ctx.fog.coordinateSource == GL_FOG_COORDINATE_EXT) needed.Set(Attrib::kFogCoord);
  ctx.batch.procs.attribCopyProc = kAttribCopyTable[needed.bits()];
}

void VtxCopyAllAttribs(GLContext& ctx, uint32_t vertex) { CopyAttribs<kAttribSets - 1>(ctx, vertex); }

}  // namespace qm
