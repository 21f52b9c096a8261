// The fog stage: a factor of eight bits for each vertex.
#include "core/context.h"
#include "geom/fog_blend.h"
#include "geom/packed_color.h"
#include "geom/pipeline/stages.h"

namespace qm {
namespace {

// The mode is a template parameter, so it is chosen once for a batch and not for each vertex.
template <GLenum kMode>
void WriteFogFactors(VertexBatch& batch, const FogState& fog) {
  // The eye positions must already have been made by the earlier eye stage. The stride steps from
  // one z to the next.
  const StridedFloats distances = fog.coordinateSource == GL_FRAGMENT_DEPTH_EXT
                                      ? StridedFloats{&batch.eyePositions[0].z, sizeof(Vec4)}
                                      : batch.fogCoords;
  for (uint32_t i = 0; i < batch.vertexCount; ++i) {
    const float distance = batch.fogDistances[i] = *distances[i];
    const uint32_t factor = UnitToByte(FogFactor<kMode>(fog, distance));
    // Replaces the alpha byte and keeps the colour: 0xFF102030 with the factor 0x80 becomes
    // 0x80102030.
    batch.frontSpecular[i] = WithFogByte(batch.frontSpecular[i], factor);
    if (batch.backSpecular) batch.backSpecular[i] = WithFogByte(batch.backSpecular[i], factor);
  }
}

}  // namespace

void VtxFogBatch(GLContext& ctx) {
  switch (ctx.fog.mode) {
    case GL_LINEAR: return WriteFogFactors<GL_LINEAR>(ctx.batch, ctx.fog);
    case GL_EXP: return WriteFogFactors<GL_EXP>(ctx.batch, ctx.fog);
    default: return WriteFogFactors<GL_EXP2>(ctx.batch, ctx.fog);
  }
}

}  // namespace qm
