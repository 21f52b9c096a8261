// The attributes of a vertex that clipping makes. Each vertex layout has a routine that touches only its own arrays.

#include "base/make_table.h"
#include "base/rounding.h"
#include "core/context.h"
#include "geom/clip/clip.h"
#include "geom/fog_blend.h"
#include "geom/packed_color.h"

namespace qm {
namespace {

constexpr uint32_t kRed = ArgbWord(0, 255, 0, 0), kGreen = ArgbWord(0, 0, 255, 0), kBlue = ArgbWord(0, 0, 0, 255);

// The field is not shifted down first, so the rounding falls below it: all but blue come out truncated.
uint32_t MixField(uint32_t base, uint32_t other, uint32_t field, float t) {
  const auto from = static_cast<float>(base & field), to = static_cast<float>(other & field);
  return static_cast<uint32_t>(RoundToInt64(ToSingle(from + t * (to - from)))) & field;
}

uint32_t MixRgb(uint32_t base, uint32_t other, float t) {
  return MixField(base, other, kRed, t) | MixField(base, other, kGreen, t) | MixField(base, other, kBlue, t);
}

uint32_t MixColor(uint32_t base, uint32_t other, float t) {
  return MixField(base >> 8, other >> 8, kRed, t) << 8 | MixRgb(base, other, t);
}

// The alpha byte is the fog factor, which is rounded.
uint32_t MixFogByte(uint32_t base, uint32_t other, float t) {
  const auto from = static_cast<int32_t>(FogByteOf(base)), to = static_cast<int32_t>(FogByteOf(other));
  return static_cast<uint32_t>(from + RoundToInt(static_cast<float>(to - from) * t));
}

uint32_t MixSpecular(uint32_t base, uint32_t other, float t) {
  return WithFogByte(MixRgb(base, other, t), MixFogByte(base, other, t));
}

bool OnBothSidesOfTheEye(float a, float b) { return a < 0 ? b > 0 : a > 0 && b < 0; }

// The fog factor of a new vertex. Fog goes by |c|, which runs one way along an edge that keeps to one side of the eye,
// so there the ends' factors are mixed. Along an edge that passes the eye |c| turns back, and the ends' factors say
// nothing of the points between them: the new vertex takes the factor of its own c.
uint32_t MadeFogByte(const GLContext& ctx, uint32_t made, uint32_t base, uint32_t other, float t) {
  const VertexBatch& batch = ctx.batch;
  const uint32_t mixed = MixFogByte(batch.frontSpecular[base], batch.frontSpecular[other], t);
  float* distances = batch.fogDistances;
  if (!distances) return mixed;
  const float from = distances[base], to = distances[other];
  distances[made] = from + t * (to - from);
  return OnBothSidesOfTheEye(from, to) ? UnitToByte(FogFactorAt(ctx, distances[made])) : mixed;
}

template <unsigned kLayoutIndex>
void ClipInterp(GLContext& ctx, uint32_t made, uint32_t base, uint32_t other, float t) {
  constexpr VertexLayout kLayout = LayoutOf(kLayoutIndex);
  constexpr unsigned kFloats = kLayout.packedTexCoords ? 2 : 4;
  const VertexBatch& batch = ctx.batch;
  for (unsigned slot = 0; slot != Min<unsigned>(kLayout.texSets, kMaxTextureUnits); ++slot) {
    float* coords = batch.texCoordOut[slot];
    for (unsigned i = 0; i < kFloats; ++i) {
      const float from = coords[kFloats * base + i];
      coords[kFloats * made + i] = from + t * (coords[kFloats * other + i] - from);
    }
  }
  if constexpr (!kLayout.constantColor)
    batch.frontColors[made] = MixColor(batch.frontColors[base], batch.frontColors[other], t);
  if constexpr (kLayout.specular) {
    uint32_t* specular = batch.frontSpecular;
    specular[made] = WithFogByte(MixRgb(specular[base], specular[other], t), MadeFogByte(ctx, made, base, other, t));
  }
}

constexpr auto kClipInterpTable =
    MakeTable<DmaEmitterTable::kSize>([]<unsigned kLayoutIndex> { return &ClipInterp<kLayoutIndex>; });

// For two-sided lighting: the layout's arrays and the back colours.
void ClipInterpGeneric(GLContext& ctx, uint32_t made, uint32_t base, uint32_t other, float t) {
  const VertexBatch& batch = ctx.batch;
  kClipInterpTable[batch.vertexFormatCode.Layout().Index()](ctx, made, base, other, t);
  if (uint32_t* colors = batch.backColors) colors[made] = MixColor(colors[base], colors[other], t);
  if (uint32_t* colors = batch.backSpecular) {
    colors[made] = MixSpecular(colors[base], colors[other], t);
    // Vertex fog gives both faces one factor.
    if (batch.fogDistances) colors[made] = WithFogByte(colors[made], FogByteOf(batch.frontSpecular[made]));
  }
}

}  // namespace

void ClipChooseInterpolator(GLContext& ctx) {
  VertexBatch& batch = ctx.batch;
  batch.procs.clipInterpolator = batch.modeBits.Has(DrawMode::kTwoSided)
                                     ? ClipInterpGeneric
                                     : kClipInterpTable[batch.vertexFormatCode.Layout().Index()];
}

}  // namespace qm
