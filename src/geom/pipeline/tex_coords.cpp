// The texture stages: coordinate generation and the texture matrix.
#include <cmath>
#include <cstring>

#include "core/context.h"
#include "geom/pipeline/stages.h"
#include "geom/unit_vector.h"

namespace qm {
namespace {

// Runs coordinate generation and then the texture matrix for one slot of the units in effect.
// TexCoordStageBatch reads a unit's coordinates from the batch and writes to the slot's output
// array. Generation fills that array first, and the matrix then works on it in place, or straight
// from the batch's coordinates when nothing was generated. Generated records are four floats wide,
// so each generator steps by kRecordFloats and writes only its own coordinate.
constexpr unsigned kRecordFloats = 4;

// The generators write one coordinate, and `out` is that of the first vertex.
template <unsigned kComponents>
void GenerateLinear(const Vec4& plane, StridedFloats positions, float* out, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i, out += kRecordFloats) {
    const float* p = positions[i];
    // A missing z counts as 0 and a missing w as 1: plane (1, 0, 0, 5) and the two-float position
    // (2, 3) give 2 + 5 = 7.
    float sum = plane.x * p[0] + plane.y * p[1];
    if constexpr (kComponents >= 3) sum += plane.z * p[2];
    *out = sum + (kComponents == 4 ? plane.w * p[kComponents - 1] : plane.w);
  }
}

void GenerateObjectLinear(const VertexBatch& batch, const Vec4& plane, float* out) {
  constexpr std::array kBySize = {GenerateLinear<2>, GenerateLinear<3>, GenerateLinear<4>};
  // The table starts at two components, so PositionComponents must give 2, 3 or 4.
  kBySize[PositionComponents(batch) - 2](plane, batch.positions, out, batch.vertexCount);
}

void TexGenSphereMapBatch(const VertexBatch& batch, Flags<UnitEnable> coordinates, float* out) {
  for (uint32_t i = 0; i < batch.vertexCount; ++i, out += kRecordFloats) {
    const Vec3 view = UnitVector(batch.eyePositions[i].xyz());
    const Vec3 normal = batch.eyeNormals[i];
    const Vec3 reflected = view - normal * (2 * Dot(normal, view));
    const Vec3 shifted = reflected + Vec3{0, 0, 1};
    // m is 0 only when the reflection is exactly (0, 0, -1), and 0.5 then replaces the division. A
    // view of (0, 0, -1) on a normal of (0, 0, 1) reflects to (0, 0, 1), so m is 4 and both
    // coordinates are 0.5.
    const float m = 2 * std::sqrt(Dot(shifted, shifted));
    if (coordinates.Has(UnitEnable::kGenS)) out[0] = m == 0 ? 0.5f : reflected.x / m + 0.5f;
    if (coordinates.Has(UnitEnable::kGenT)) out[1] = m == 0 ? 0.5f : reflected.y / m + 0.5f;
  }
}

// Source and result are in the four-float layout.
void TexGenUnitBatch(GLContext& ctx, unsigned unit, float* out) {
  const VertexBatch& batch = ctx.batch;
  const Flags<UnitEnable> enabled = ctx.enables.unit[unit];
  // The copy supplies the coordinates that no generator writes, so it has to come before the
  // generators.
  if (!enabled.Has(kTexGenEnables)) std::memcpy(out, batch.texCoords[unit].first, batch.vertexCount * sizeof(Vec4));

  Flags<UnitEnable> sphereMapped;
  for (unsigned coordinate = 0; coordinate < kRecordFloats; ++coordinate) {
    const UnitEnable bit = NthFlag(UnitEnable::kGenS, coordinate);
    if (!enabled.Has(bit)) continue;
    const TexGenRecord& gen = ctx.texture.units[unit].texGen[coordinate];
    if (gen.mode == GL_EYE_LINEAR)
      GenerateLinear<4>(gen.eyePlane, {&batch.eyePositions[0].x, sizeof(Vec4)}, out + coordinate, batch.vertexCount);
    else if (gen.mode == GL_OBJECT_LINEAR)
      GenerateObjectLinear(batch, gen.objectPlane, out + coordinate);
    else
      sphereMapped.Set(bit);
  }
  // Sphere-mapped coordinates are gathered for one pass, so that S and T share the reflection of
  // each vertex.
  if (sphereMapped) TexGenSphereMapBatch(batch, sphereMapped, out);
}

// `source` may be `out`.
template <unsigned kFloats>
void TexMatrixBatch(const Matrix& matrix, const float* source, float* out, uint32_t count) {
  const PointTransform transform = kFloats == 2 ? matrix.xform2 : matrix.xform4;
  for (; count != 0; --count, source += kFloats, out += kFloats) {
    // The whole result is held in a local before the copy, because writing `out` directly could
    // overwrite inputs still to be read.
    const Vec4 result = transform(source, matrix);
    std::memcpy(out, &result, kFloats * sizeof(float));
  }
}

}  // namespace

void TexCoordStageBatch(GLContext& ctx, unsigned slot) {
  const VertexBatch& batch = ctx.batch;
  const unsigned unit = ctx.texture.unitsInEffect[slot];
  const float* source = batch.texCoords[unit].first;
  float* out = batch.texCoordOut[slot];
  if (batch.stageBits.Has(NthFlag(Stage::kTexGen0, unit))) {
    TexGenUnitBatch(ctx, unit, out);
    source = out;
  }
  if (batch.stageBits.Has(NthFlag(Stage::kTexMatrix0, unit))) {
    const auto apply = batch.vertexFormatCode.Has(VertexFormat::kTwoFloatTex) ? TexMatrixBatch<2> : TexMatrixBatch<4>;
    apply(ctx.matrices.texture[unit].Top(), source, out, batch.vertexCount);
  }
}

}  // namespace qm
