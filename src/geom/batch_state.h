// The vertex batch: the per-attribute arrays that every vertex passes through on its way to the emitters, and the
// procedures that validation has chosen for them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "api/gl_types.h"
#include "base/flags.h"
#include "base/owned.h"
#include "base/vector.h"
#include "core/limits.h"
#include "geom/clip_codes.h"
#include "geom/vertex_format.h"
#include "hw/emit.h"
#include "wire/packets.h"

namespace qm {

struct GLContext;

inline constexpr uint32_t kBatchSlots = 2048;     // elements in every buffer
inline constexpr uint32_t kBatchCapacity = 2012;  // the other slots take the vertices that clipping makes
inline constexpr uint32_t kFlushVertices =
    kMaxPacketVertices;  // immediate mode works in pieces that fit one draw packet
inline constexpr uint32_t kMaxStripIndices = 2016;

enum class PrimitiveClass : uint8_t { kPoints, kLines, kPolygons, kRasterPos };

// What the queued vertices were given with.
enum class SizeBit : uint32_t {
  kPosition2 = 0x1,
  kPosition3 = 0x2,
  kPosition4 = 0x4,
  kTexCoord4Unit0 = 0x100,
  kTexCoord4Unit1 = 0x200,
};
QM_FLAG_ENUM(SizeBit)

// The stages in force.
enum class Stage : uint32_t {
  kUserClip = 0x4,
  kVertexFog = 0x8,
  kLighting = 0x10,
  kEyePositions = 0x20,
  kEyeNormals = 0x40,
  kUnfilled = 0x80,  // polygons, with a mode other than GL_FILL on some face
  kTexGen0 = 0x800,
  kTexGen1 = 0x1000,
  kTexMatrix0 = 0x8000,
  kTexMatrix1 = 0x10000,
  kSeparateSpecular = 0x80000,
};
QM_FLAG_ENUM(Stage)

// What the decomposers have to do for each primitive.
enum class DrawMode : uint32_t {
  kUnfilled = 0x1,
  kOffset = 0x2,
  kTwoSided = 0x4,
  kFlat = 0x8,
  kSeparateSpecular = 0x10,
};
QM_FLAG_ENUM(DrawMode)

// Who needs eye positions, eye normals, or object positions that survive the transform.
enum class Need : uint32_t { kLighting = 0x1, kFog = 0x2, kUserClip = 0x4, kTexGen0 = 0x8, kTexGen1 = 0x10 };
QM_FLAG_ENUM(Need)

// Where the batch's source arrays point.
enum class BatchSource : uint8_t { kStale, kOwnBuffers, kFetched };

// Elements of a few floats each, in an own buffer or in place in a client array.
struct StridedFloats {
  const float* first = nullptr;
  std::ptrdiff_t stride = 0;  // in bytes

  QM_INLINE const float* operator[](uint32_t index) const {
    return reinterpret_cast<const float*>(reinterpret_cast<const std::byte*>(first) +
                                          static_cast<std::ptrdiff_t>(index) * stride);
  }
  StridedFloats From(uint32_t index) const { return {(*this)[index], stride}; }
};

// The batch's own storage, in one allocation. Colours are packed A8R8G8B8 words.
struct alignas(32) BatchBuffers {
  template <class T>
  using PerVertex = std::array<T, kBatchSlots>;
  using TexCoords = std::array<float, 4 * kBatchSlots>;  // four floats a vertex, or two in the two-float layout

  PerVertex<Vec4> positionBuffer;
  PerVertex<Vec3> normalBuffer;
  std::array<TexCoords, kMaxTextureUnits> texCoordBuffer;  // by unit
  PerVertex<uint32_t> colorBuffer;
  PerVertex<uint8_t> edgeFlagBuffer;
  PerVertex<float> fogCoordBuffer;

  PerVertex<Vec4> clipCoordBuffer;
  PerVertex<uint32_t> clipCodeBuffer;
  PerVertex<Vec4> windowBuffer;
  PerVertex<Vec4> offsetWindowBuffer;                         // stands in while a polygon is drawn with an offset
  std::array<TexCoords, kMaxTextureUnits> texCoordOutBuffer;  // by slot
  PerVertex<uint32_t> frontColorBuffer;
  PerVertex<uint32_t> backColorBuffer;
  PerVertex<uint32_t> frontSpecularBuffer;
  PerVertex<uint32_t> backSpecularBuffer;
  PerVertex<float> fogDistanceBuffer;
  PerVertex<uint32_t> flatSpecularBuffer;  // stands in while a flat-shaded face is drawn
  PerVertex<Vec4> eyePositionBuffer;
  PerVertex<Vec3> eyeNormalBuffer;

  std::array<uint32_t, kMaxStripIndices> stripBuffer;
};

using BatchLineProc = void (*)(GLContext& ctx, uint32_t a, uint32_t b);
using BatchPointProc = void (*)(GLContext& ctx, uint32_t vertex);
using RunDecomposer = void (*)(GLContext& ctx, GLenum mode, uint32_t first, uint32_t count);
using IndexDecomposer = void (*)(GLContext& ctx, GLenum mode, const uint32_t* indices, uint32_t count);
using ClipInterpolator = void (*)(GLContext& ctx, uint32_t made, uint32_t base, uint32_t other, float t);
using AttribCopyProc = void (*)(GLContext& ctx, uint32_t vertex);
// `matrix` is 16 floats in storage order.
using EyePointsProc = void (*)(const float* matrix, StridedFloats source, Vec4* destination, uint32_t count);
using EyeNormalsProc = void (*)(const float* matrix, StridedFloats source, Vec3* destination, uint32_t count);

struct PipelineProcs {
  AttribCopyProc attribCopyProc = nullptr;
  void (*process)(GLContext& ctx) = nullptr;  // runs the stages over the queued vertices and submits them

  RunDecomposer runDecomposer = nullptr;
  IndexDecomposer indexDecomposer = nullptr;
  RunDecomposer savedRunDecomposer = nullptr;  // what the replay per clip rectangle calls
  IndexDecomposer savedIndexDecomposer = nullptr;

  RangeEmitter triEmitRange = nullptr;
  IndexedEmitter triEmitIndexed = nullptr;
  RangeEmitter triEmitRangeFlat = nullptr;  // the flat pair sends `constantColor`
  IndexedEmitter triEmitIndexedFlat = nullptr;
  BatchLineProc batchLineProc = nullptr;
  BatchPointProc batchPointProc = nullptr;
  ClipInterpolator clipInterpolator = nullptr;

  EyePointsProc xformEye3Proc = nullptr;
  EyeNormalsProc xformNormalProc = nullptr;  // also normalises
};

struct VertexBatch {
  Owned<BatchBuffers> buffers;
  uint32_t vertexCount = 0;
  uint32_t vertexLimit = 0;  // kFlushVertices inside glBegin/glEnd and 0 outside, so that glVertex makes one test
  uint32_t litCount = 0;     // leading vertices whose colours and eye coordinates are done
  Flags<SizeBit> positionSizeBits;
  PipelineProcs procs;

  // Sources. A position has only the components that `positionSizeBits` names.
  StridedFloats positions;
  StridedFloats normals;
  std::array<StridedFloats, kMaxTextureUnits> texCoords;  // by unit
  StridedFloats fogCoords;
  const uint8_t* edgeFlags = nullptr;

  // Results. VtxPrepareBatch points each at its buffer, or at nothing when the state has no use for it.
  Vec4* clipCoords = nullptr;
  uint32_t* clipCodes = nullptr;
  Vec4* windowCoords = nullptr;                        // x, y, z, 1/w
  std::array<float*, kMaxTextureUnits> texCoordOut{};  // by slot: the j-th unit in effect
  uint32_t* frontColors = nullptr;
  uint32_t* backColors = nullptr;
  uint32_t* frontSpecular = nullptr;  // the alpha byte is the fog factor
  uint32_t* backSpecular = nullptr;
  float* fogDistances = nullptr;  // with vertex fog: the signed eye z or fog coordinate that each factor came from
  uint8_t* edgeFlagsOut = nullptr;
  Vec4* eyePositions = nullptr;
  Vec3* eyeNormals = nullptr;
  uint32_t constantColor = 0;
  uint32_t constantSpecular = 0;
  uint32_t clipOr = 0;         // OR of the clip codes, or kClipAllOutside
  uint32_t clipFreeIndex = 0;  // the first slot that clipping may use

  Vec4 fetchedScale{};  // the viewport transform that a fetched batch went through
  Vec4 fetchedOffset{};

  GLenum primitiveMode = 0;
  PrimitiveClass primitiveClass = PrimitiveClass::kPoints;
  bool stripContinues = false;  // the lines being drawn go on with a strip or loop: the stipple does not restart
  bool loopIsOpen = false;      // a piece of a long GL_LINE_LOOP, without a closing segment

  VertexFormatCode vertexFormatCode;
  Flags<Stage> stageBits;
  Flags<DrawMode> modeBits;
  Flags<Need> eyeNeeds;
  Flags<Need> eyeNormalNeeds;
  Flags<Need> objectNeeds;
  uint32_t validatedUnits = 0;  // the mask of texture units in effect that the bits above were derived for

  BatchSource ownBuffersInUse = BatchSource::kStale;
  bool prepareNeeded = true;
  bool emittersDirty = true;
  bool guardBandOk = false;
};

}  // namespace qm
