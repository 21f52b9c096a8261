// The switches of glEnable and glDisable. Those of the vertex arrays live with the arrays.
#pragma once

#include <cstdint>

#include "base/flags.h"
#include "core/limits.h"

namespace qm {

enum class Enable : uint32_t {
  kAlphaTest = 0x1,
  kBlend = 0x2,
  kIndexLogicOp = 0x4,
  kDither = 0x8,
  kDepthTest = 0x10,
  kFog = 0x20,
  kLighting = 0x40,
  kColorMaterial = 0x80,
  kLineStipple = 0x100,
  kLineSmooth = 0x200,
  kPointSmooth = 0x400,
  kPolygonSmooth = 0x800,
  kCullFace = 0x1000,
  kPolygonStipple = 0x2000,
  kScissorTest = 0x4000,
  kStencilTest = 0x8000,
  kNormalize = 0x10000,
  kAutoNormal = 0x20000,
  kPolygonOffsetPoint = 0x40000,
  kPolygonOffsetLine = 0x80000,
  kPolygonOffsetFill = 0x100000,
  kColorLogicOp = 0x200000,
};
QM_FLAG_ENUM(Enable)

enum class UnitEnable : uint32_t {
  kTexture1D = 0x1,
  kTexture2D = 0x2,
  kGenS = 0x4,
  kGenT = 0x8,
  kGenR = 0x10,
  kGenQ = 0x20,
  kSharedPalette = 0x40,
};
QM_FLAG_ENUM(UnitEnable)

inline constexpr Flags<UnitEnable> kTexGenEnables =
    UnitEnable::kGenS | UnitEnable::kGenT | UnitEnable::kGenR | UnitEnable::kGenQ;

struct Enables {
  Flags<Enable> general = Enable::kDither;
  Flags<UnitEnable> unit[kMaxTextureUnits];
  uint32_t lights = 0;      // bit i: GL_LIGHT0 + i
  uint32_t clipPlanes = 0;  // bit i: GL_CLIP_PLANE0 + i
  uint32_t map1 = 0;        // bit i: GL_MAP1_COLOR_4 + i
  uint32_t map2 = 0;        // bit i: GL_MAP2_COLOR_4 + i

  QM_INLINE bool Has(Flags<Enable> switches) const { return general.Has(switches); }
  QM_INLINE bool Any(Flags<Enable> switches) const { return general.Any(switches); }
};

}  // namespace qm
