// The fog stage: a factor of eight bits for each vertex.
#include <cmath>

#include "core/context.h"
#include "geom/pipeline/batch.h"
#include "geom/vertex/color.h"

namespace qm {
namespace {

void SetAlpha(uint32_t& color, uint32_t alpha) {
  color = (color & PackArgb(255, 255, 255, 0)) | PackArgb(0, 0, 0, alpha);
}

template <class Factor>
void WriteFogFactors(VertexBatch& batch, StridedFloats source, Factor factorAt) {
  for (uint32_t i = 0; i < batch.vertexCount; ++i) {
    const uint32_t factor = UnitToByte(factorAt(std::fabs(*source[i])));
    SetAlpha(batch.frontSpecular[i], factor);
    if (batch.backSpecular) SetAlpha(batch.backSpecular[i], factor);
  }
}

}  // namespace

void VtxFogBatch(GLContext& ctx) {
  VertexBatch& batch = ctx.batch;
  const FogState& fog = ctx.fog;
  batch.frontSpecular = batch.buffers->frontSpecularBuffer.data();
  const StridedFloats source = fog.coordinateSource == GL_FRAGMENT_DEPTH_EXT
                                   ? StridedFloats{&batch.eyePositions[0].z, sizeof(Vec4)}
                                   : batch.fogCoords;
  const float density = fog.density;
  if (fog.mode == GL_LINEAR)
    WriteFogFactors(batch, source, [&](float c) { return (fog.end - c) * fog.scale; });
  else if (fog.mode == GL_EXP)
    WriteFogFactors(batch, source, [=](float c) { return std::exp(-c * density); });
  else
    WriteFogFactors(batch, source, [=](float c) { return std::exp(-c * density * c * density); });
}

}  // namespace qm
