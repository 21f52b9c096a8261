// The client vertex arrays, and the lock of GL_EXT_compiled_vertex_array.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "api/gl_enums.h"
#include "api/gl_types.h"
#include "base/flags.h"
#include "core/limits.h"

namespace qm {

struct GLContext;

enum class ArrayBit : uint32_t {
  kVertex = 0x1,
  kNormal = 0x2,
  kColor = 0x4,
  kIndex = 0x8,
  kEdgeFlag = 0x20,
  kTexCoord0 = 0x40,
  kTexCoord1 = 0x80,
  kFogCoord = 0x800,
};
QM_FLAG_ENUM(ArrayBit)

inline constexpr Flags<ArrayBit> kBatchArrays = ArrayBit::kVertex | ArrayBit::kNormal | ArrayBit::kColor |
                                                ArrayBit::kEdgeFlag | ArrayBit::kTexCoord0 | ArrayBit::kTexCoord1 |
                                                ArrayBit::kFogCoord;

// Issues one element's attribute command through the live dispatch table.
using ElementFetch = void (*)(GLContext& ctx, const std::byte* element);

struct ClientArray {
  const void* pointer = nullptr;
  GLint size = 4;
  GLenum type = GL_FLOAT;
  GLsizei stride = 0;  // as given
  GLsizei effectiveStride = 0;
  GLsizei count = 0;  // of the EXT pointer commands; only ever queried
  ElementFetch fetch = nullptr;
};

// Trivially copyable: GL_CLIENT_VERTEX_ARRAY_BIT saves it whole, and ArrRestoreClientState takes it back.
struct ClientArrayState {
  ClientArray& Of(ArrayBit bit);
  const ClientArray& Of(ArrayBit bit) const { return const_cast<ClientArrayState*>(this)->Of(bit); }

  ClientArray vertex;
  ClientArray color;
  std::array<ClientArray, kMaxTextureUnits> texCoord;
  ClientArray normal;
  ClientArray edgeFlag;
  ClientArray index;
  ClientArray fogCoord;
  uint32_t clientActiveUnit = 0;
  Flags<ArrayBit> enabledArrays;
  Flags<ArrayBit> changedArrays = kBatchArrays;  // those that a fetched batch no longer reflects

  bool locked = false;
  bool lockCacheable = false;  // the locked range is fetched into the batch once for many draws
  GLint lockFirst = 0;
  GLsizei lockCount = 0;
};

inline ClientArray& ClientArrayState::Of(ArrayBit bit) {
  switch (bit) {
    case ArrayBit::kNormal: return normal;
    case ArrayBit::kColor: return color;
    case ArrayBit::kIndex: return index;
    case ArrayBit::kEdgeFlag: return edgeFlag;
    case ArrayBit::kTexCoord0: return texCoord[0];
    case ArrayBit::kTexCoord1: return texCoord[1];
    case ArrayBit::kFogCoord: return fogCoord;
    default: return vertex;
  }
}

}  // namespace qm
