// The current attributes: the values that a vertex takes when it is given.
#pragma once

#include <array>
#include <cstdint>

#include "base/flags.h"
#include "base/vector.h"
#include "core/limits.h"

namespace qm {

enum class Attrib : uint32_t {
  kNormal = 0x1,
  kColor = 0x2,
  kEdgeFlag = 0x4,
  kTexCoord0 = 0x8,
  kTexCoord1 = 0x10,
  kFogCoord = 0x20,
};
QM_FLAG_ENUM(Attrib)

// GL_CURRENT_BIT saves this record whole.
struct CurrentAttribs {
  std::array<Vec4, kMaxTextureUnits> texCoord{{{0, 0, 0, 1}, {0, 0, 0, 1}}};
  Vec3 normal{0, 0, 1};
  uint32_t packedColor = 0xFFFFFFFF;  // A8R8G8B8; always the last colour given
  Color floatColor{1, 1, 1, 1};       // read it with CurrentColor (geom/vertex/color.h)
  bool floatColorStale = false;       // the last colour came as unsigned bytes, so `packedColor` alone holds it
  uint8_t edgeFlag = 1;
  float colorIndex = 1;
  float fogCoord = 0;
  Flags<Attrib> currentAttribDirty;  // set since the last glBegin or array fetch
};

}  // namespace qm
