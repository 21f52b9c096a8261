/*
 * Prepares the locked range of the client arrays as one processed batch, so that indexed draws can
 * reuse its vertices. ArrFetchBatch works out which arrays the current stages read and which of
 * those are stale, points the batch at their data and reruns the stages that depend on them. The
 * changedArrays flags carry the state between draws: they gather changes and are cleared after a
 * successful fetch. Where the range cannot be processed this way it returns false, and the caller
 * issues the elements one by one.
 */
#include "geom/array/fetch_batch.h"

#include <cstring>

#include "geom/array/arrays.h"
#include "geom/array/converters.h"
#include "geom/light/light.h"
#include "geom/pipeline/batch.h"
#include "geom/pipeline/stages.h"

namespace qm {
namespace {

constexpr ArrayBit TexCoordBit(unsigned unit) { return NthFlag(ArrayBit::kTexCoord0, unit); }

// The arrays whose attributes the stages in force read.
Flags<ArrayBit> NeededArrays(const GLContext& ctx) {
  const Flags<Stage> stages = ctx.batch.stageBits;
  Flags<ArrayBit> needed = ArrayBit::kVertex;
  needed.Assign(ArrayBit::kNormal, stages.Any(Stage::kLighting | Stage::kEyeNormals));
  // Lighting computes the vertex colours itself, so the colour array matters just when it is off.
  needed.Assign(ArrayBit::kColor, !stages.Has(Stage::kLighting));
  needed.Assign(ArrayBit::kEdgeFlag, stages.Has(Stage::kUnfilled));
  needed.Assign(ArrayBit::kFogCoord,
                stages.Has(Stage::kVertexFog) && ctx.fog.coordinateSource == GL_FOG_COORDINATE_EXT);
  // unitsInEffect is a compact list: the slot counts through it, and the entry gives the unit
  // whose array is read.
  for (unsigned slot = 0; slot < ctx.texture.unitsInEffectCount; ++slot)
    needed.Set(TexCoordBit(ctx.texture.unitsInEffect[slot]));
  return needed;
}

bool CanFetch(const GLContext& ctx, Flags<ArrayBit> needed) {
  const ClientArrayState& arrays = ctx.arrays;
  if (!arrays.enabledArrays.Has(ArrayBit::kVertex)) return false;
  // The lighting stage has one material for all its vertices.
  if (arrays.enabledArrays.Has(ArrayBit::kColor) && ctx.enables.Has(Enable::kLighting | Enable::kColorMaterial))
    return false;
  // Walks the set bits from the lowest up: from binary 1010, rest & -rest gives 0010, rest & (rest
  // - 1) leaves 1000. Disabled arrays are not tested, because the current value fills in for them.
  for (uint32_t rest = (needed & arrays.enabledArrays).bits(); rest != 0; rest &= rest - 1) {
    const ClientArray& array = arrays.Of(static_cast<ArrayBit>(rest & -rest));
    // The converters have no entry for GL_DOUBLE, and Convert calls what it is given without a
    // null test.
    if (!array.pointer || array.type == GL_DOUBLE) return false;
  }
  return true;
}

// Two floats a vertex are enough unless r or q is given, or a stage works on all four coordinates.
Flags<VertexFormat> TexCoordLayout(const GLContext& ctx) {
  if (ctx.texture.unitsInEffectCount == 0) return VertexFormat::kTwoFloatTex;
  const VertexBatch& batch = ctx.batch;
  // Only feedback reports the r that a matrix makes.
  bool fourFloats = batch.stageBits.Any(Stage::kTexGen0 | Stage::kTexGen1) ||
                    batch.vertexFormatCode.Any(VertexFormat::kProjective0 | VertexFormat::kProjective1) ||
                    (ctx.renderMode == GL_FEEDBACK && batch.stageBits.Has(Stage::kTexMatrix0));
  for (unsigned unit = 0; unit < kMaxTextureUnits; ++unit) {
    const Vec4& current = ctx.current.texCoord[unit];
    if (ctx.arrays.enabledArrays.Has(TexCoordBit(unit))) {
      // Depends on the array being enabled, whether or not its unit is in effect.
      if (ctx.arrays.texCoord[unit].size > 2) return VertexFormat::kWideTexCoords;
    } else if (ctx.texture.unitsInEffectMask >> unit & 1) {
      // As at glBegin, only the chip needs a current q divided out.
      if (current.w != 1 && !ctx.hw.softwareFallback) return VertexFormat::kWideTexCoords;
      // Two floats imply r = 0 and q = 1, so a current coordinate of (s, t, 0.5, 1) needs all
      // four.
      if (current.z != 0 || current.w != 1) fourFloats = true;
    }
  }
  return fourFloats ? Flags<VertexFormat>() : VertexFormat::kTwoFloatTex;
}

const std::byte* BytesOf(const ClientArray& array) { return static_cast<const std::byte*>(array.pointer); }

bool IsAlignedFloats(const ClientArray& array) {
  // Merging address and stride tests both at once, as a low bit set in either survives. Address
  // 0x1000 with stride 14 gives 0x100E, remainder 2, so the array is converted.
  const auto addressBits = reinterpret_cast<uintptr_t>(array.pointer) | static_cast<uintptr_t>(array.effectiveStride);
  return array.type == GL_FLOAT && addressBits % alignof(float) == 0;
}

// Nothing is copied: the stages read the client's memory directly, with the client's stride.
StridedFloats InPlace(const ClientArray& array) {
  return {static_cast<const float*>(array.pointer), array.effectiveStride};
}

// Points the batch's sources at the range: in place, converted, or filled with the current value of a disabled array.
class RangeFetcher {
 public:
  // The count is taken from the batch here, so vertexCount has to be set before a fetcher is made.
  explicit RangeFetcher(GLContext& ctx)
      : arrays_(ctx.arrays),
        current_(ctx.current),
        batch_(ctx.batch),
        buffers_(*ctx.batch.buffers),
        count_(ctx.batch.vertexCount) {}

  void Positions() {
    const ClientArray& array = arrays_.vertex;
    // Floats used in place may have fewer than four components, and this tells the stages how many
    // they can read.
    batch_.positionSizeBits = PositionSizeBit(static_cast<unsigned>(array.size));
    batch_.positions = IsAlignedFloats(array) ? InPlace(array)
                                              : Convert(array, PositionConverter(array.type, array.size),
                                                        &buffers_.positionBuffer[0].x, sizeof(Vec4));
  }

  void Normals() {
    const ClientArray& array = arrays_.normal;
    float* own = &buffers_.normalBuffer[0].x;
    if (!IsEnabled(ArrayBit::kNormal))
      batch_.normals = Fill(own, &current_.normal, sizeof(Vec3));
    else if (IsAlignedFloats(array))
      batch_.normals = InPlace(array);
    else
      batch_.normals = Convert(array, NormalConverter(array.type), own, sizeof(Vec3));
  }

  // Without an array the batch takes the constant-colour format.
  void Colors() {
    const ClientArray& array = arrays_.color;
    if (!IsEnabled(ArrayBit::kColor)) return;
    // Colours go into the batch's own buffer even when they are already bytes, because the batch
    // wants them as A8R8G8B8.
    ColorConverter(array.type, array.size)(BytesOf(array), array.effectiveStride, buffers_.colorBuffer.data(), count_);
  }

  // The emitters take no stride, so only a tightly packed array is used in place.
  void TexCoords(unsigned unit, GLint floats) {
    const ClientArray& array = arrays_.texCoord[unit];
    const GLsizei bytes = floats * GLsizei{sizeof(float)};
    float* own = buffers_.texCoordBuffer[unit].data();
    // TexCoord2Converter knows sizes 1 and 2; for a larger array TexCoordLayout answers
    // kWideTexCoords. An array of size 2 in a four-float layout is converted to s, t, 0, 1.
    const auto converterFor = floats == 2 ? TexCoord2Converter : PositionConverter;
    if (!IsEnabled(TexCoordBit(unit)))
      batch_.texCoords[unit] = Fill(own, &current_.texCoord[unit], bytes);
    else if (IsAlignedFloats(array) && array.size == floats && array.effectiveStride == bytes)
      batch_.texCoords[unit] = InPlace(array);
    else
      batch_.texCoords[unit] = Convert(array, converterFor(array.type, array.size), own, bytes);
  }

  void EdgeFlags() {
    const ClientArray& array = arrays_.edgeFlag;
    uint8_t* own = buffers_.edgeFlagBuffer.data();
    // The batch's own buffer is the default; a packed client array replaces it below.
    batch_.edgeFlags = own;
    if (!IsEnabled(ArrayBit::kEdgeFlag))
      std::memset(own, current_.edgeFlag, count_);
    else if (array.effectiveStride == 1)
      batch_.edgeFlags = static_cast<const uint8_t*>(array.pointer);
    else
      Gather(own, array.pointer, array.effectiveStride, 1);
  }

  void FogCoords() {
    const ClientArray& array = arrays_.fogCoord;
    float* own = buffers_.fogCoordBuffer.data();
    // Doubles were refused by CanFetch, so what remains are floats, and misaligned ones can be
    // copied bytewise without a converter.
    batch_.fogCoords = {own, sizeof(float)};
    if (!IsEnabled(ArrayBit::kFogCoord))
      Fill(own, &current_.fogCoord, sizeof(float));
    else if (IsAlignedFloats(array))
      batch_.fogCoords = InPlace(array);
    else
      Gather(own, array.pointer, array.effectiveStride, sizeof(float));
  }

 private:
  bool IsEnabled(ArrayBit bit) const { return arrays_.enabledArrays.Has(bit); }

  StridedFloats Convert(const ClientArray& array, ArrayConverter<float> converter, float* own, GLsizei bytes) const {
    converter(BytesOf(array), array.effectiveStride, own, count_);
    return {own, bytes};
  }

  // The copy goes through memcpy, so the source may have any alignment.
  void Gather(void* own, const void* source, std::ptrdiff_t stride, GLsizei bytes) const {
    for (std::ptrdiff_t i = 0; i < static_cast<std::ptrdiff_t>(count_); ++i)
      std::memcpy(static_cast<std::byte*>(own) + i * bytes, static_cast<const std::byte*>(source) + i * stride,
                  static_cast<size_t>(bytes));
  }

  StridedFloats Fill(float* own, const void* value, GLsizei bytes) const {
    // A stride of 0 reads the same value for each vertex.
    Gather(own, value, 0, bytes);
    return {own, bytes};
  }

  const ClientArrayState& arrays_;
  const CurrentAttribs& current_;
  VertexBatch& batch_;
  BatchBuffers& buffers_;
  const uint32_t count_;
};

// Arrays that are not stale are skipped, and their sources stay as an earlier fetch left them.
void FetchSources(GLContext& ctx, Flags<ArrayBit> stale, Flags<VertexFormat> layout) {
  RangeFetcher fetch(ctx);
  if (stale.Has(ArrayBit::kVertex)) fetch.Positions();
  if (stale.Has(ArrayBit::kNormal)) fetch.Normals();
  if (stale.Has(ArrayBit::kColor)) fetch.Colors();
  if (stale.Has(ArrayBit::kEdgeFlag)) fetch.EdgeFlags();
  if (stale.Has(ArrayBit::kFogCoord)) fetch.FogCoords();
  for (unsigned unit = 0; unit < kMaxTextureUnits; ++unit)
    if (stale.Has(TexCoordBit(unit))) fetch.TexCoords(unit, layout.Has(VertexFormat::kTwoFloatTex) ? 2 : 4);
}

// Runs the stages whose inputs are new.
void RunStages(GLContext& ctx, Flags<ArrayBit> stale) {
  const VertexBatch& batch = ctx.batch;
  // Positions and normals both feed the eye-space stages, so a change in either counts for
  // lighting, fog and generated coordinates. The transform depends on positions alone.
  const bool newGeometry = stale.Any(ArrayBit::kVertex | ArrayBit::kNormal);
  if (newGeometry && batch.stageBits.Any(kEyeStages)) LightVertexBatch(ctx);
  if (stale.Has(ArrayBit::kVertex)) XformBatch(ctx);
  // With every vertex outside there is nothing to draw. ArrFetchBatch recognises this state next
  // time and treats all arrays as stale, which makes up for the stages skipped here.
  if (batch.clipOr == kClipAllOutside) return;

  if (batch.stageBits.Has(Stage::kVertexFog) && (newGeometry || stale.Has(ArrayBit::kFogCoord))) VtxFogBatch(ctx);
  for (unsigned slot = 0; slot < ctx.texture.unitsInEffectCount; ++slot) {
    const unsigned unit = ctx.texture.unitsInEffect[slot];
    // A unit with coordinate generation is redone for new geometry even if its own array is
    // unchanged.
    if (stale.Has(TexCoordBit(unit)) || (newGeometry && batch.stageBits.Has(NthFlag(Stage::kTexGen0, unit))))
      TexCoordStageBatch(ctx, slot);
  }
}

// The changes that no command reports: the attribute commands are too hot, and the drawing origin moves by itself.
void NoteUnreportedChanges(GLContext& ctx) {
  VertexBatch& batch = ctx.batch;
  const auto& [scale, offset] = ctx.viewportXform;
  if (ctx.current.currentAttribDirty || batch.fetchedScale != scale || batch.fetchedOffset != offset)
    ArrMarkAllDirty(ctx);
  // The notes are consumed here, but the marks they set in changedArrays last until a fetch
  // succeeds, so a refusal further on loses nothing.
  ctx.current.currentAttribDirty = {};
  batch.fetchedScale = scale;
  batch.fetchedOffset = offset;
}

}  // namespace

bool ArrFetchBatch(GLContext& ctx) {
  VertexBatch& batch = ctx.batch;
  ClientArrayState& arrays = ctx.arrays;
  NoteUnreportedChanges(ctx);
  // Nothing has changed since the last successful fetch, so its processed vertices serve again as
  // they are.
  if (!arrays.changedArrays) return true;

  const Flags<ArrayBit> needed = NeededArrays(ctx);
  // Refuses before the batch is reset and leaves changedArrays set.
  if (!CanFetch(ctx, needed)) return false;

  // A batch that was wholly outside has not been through the later stages.
  const Flags<VertexFormat> layout = TexCoordLayout(ctx);
  Flags<ArrayBit> stale = batch.clipOr == kClipAllOutside ? kBatchArrays : arrays.changedArrays;
  // A switch between two and four floats makes both units' stored coordinates unusable, even if no
  // array changed. The old format code and clip result describe the previous fetch, so they are
  // read before the batch is reset.
  if (layout.Has(VertexFormat::kTwoFloatTex) != batch.vertexFormatCode.Has(VertexFormat::kTwoFloatTex))
    stale.Set(ArrayBit::kTexCoord0 | ArrayBit::kTexCoord1);
  stale = stale & needed;

  VtxResetBatch(batch);
  // The batch holds elements 0 to lockCount - 1, the same bound the draw checks its indices
  // against.
  batch.vertexCount = static_cast<uint32_t>(arrays.lockCount);
  batch.ownBuffersInUse = BatchSource::kFetched;
  FetchSources(ctx, stale, layout);

  VtxPrepareBatch(ctx);
  batch.vertexFormatCode.Set(layout);
  // Colour is needed but its array is off: Colors() wrote nothing, and one packed colour serves
  // for the whole batch.
  if (needed.Without(arrays.enabledArrays).Has(ArrayBit::kColor)) {
    batch.vertexFormatCode.Set(VertexFormat::kConstantColor);
    batch.constantColor = ctx.current.packedColor;
  }
  RunStages(ctx, stale);
  // Clears the marks of arrays that were not needed as well, so a state change that brings one
  // into use has to mark it again.
  arrays.changedArrays = {};
  return true;
}

}  // namespace qm
