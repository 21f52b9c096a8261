// Delayed validation: state commands only mark what changed, and the next drawing derives what follows from it.
#pragma once

#include <cstdint>

#include "base/flags.h"

namespace qm {

enum class BeginMode : uint32_t {
  kOutside,       // and all derived state is valid
  kInside,        // between glBegin and glEnd
  kNeedValidate,  // outside, with a validation pending
};

// The groups of state that changed since the last validation.
enum class Dirty : uint32_t {
  kGeneric = 0x1,  // every software picker has to run
  kLine = 0x2,
  kPolygon = 0x4,
  kPoint = 0x8,
  kPixel = 0x10,
  kLighting = 0x20,
  kStipple = 0x40,
  kDepth = 0x80,
  kScissor = 0x100,  // the scissor box or the drawable's size
  kUnitsInEffect = 0x200,
  kDrawBuffer = 0x400,
  kTextureObjects = 0x800,  // which texture, if any, is in effect on each unit
  kFragment = 0x1000,       // alpha test, blending, dithering, shade model
  kTextureUnit0 = 0x2000,   // the unit's environment, images, binding or palette
  kTextureUnit1 = 0x4000,
  kColorMask = 0x20000,
  kStencil = 0x40000,
  kPolygonOffset = 0x80000,
  kFog = 0x100000,
  kRenderMode = 0x200000,  // or the polygon modes
  kLogicOp = 0x400000,
  kPrimitiveClass = 0x800000,
  kFallback = 0x1000000,  // anything that decides between the chip and the software rasterizer
  kClipPlanes = 0x2000000,
  kTexGen0 = 0x4000000,  // the unit's coordinate generation or texture matrix
  kTexGen1 = 0x8000000,
  kAll = 0x3FFFFFFF,
};
QM_FLAG_ENUM(Dirty)

inline constexpr Flags<Dirty> kDirtyTextureUnits = Dirty::kTextureUnit0 | Dirty::kTextureUnit1;
inline constexpr Flags<Dirty> kDirtyTexGens = Dirty::kTexGen0 | Dirty::kTexGen1;

constexpr Dirty DirtyTextureUnit(unsigned unit) { return NthFlag(Dirty::kTextureUnit0, unit); }
constexpr Dirty DirtyTexGen(unsigned unit) { return NthFlag(Dirty::kTexGen0, unit); }

// What the software paths have to do, as ValidateState derives it from the enables and the pixel format.
enum class Derived : uint32_t {
  kSmoothShading = 0x2,
  kDepthTest = 0x4,
  kTexture = 0x8,
  kPolygonStipple = 0x10,
  kStencilTest = 0x20,
  kDither = 0x40,
  kLogicOp = 0x80,
  kBlend = 0x100,  // never together with kLogicOp
  kAlphaTest = 0x200,
  kTwoSided = 0x400,
  kColorMask = 0x800,  // some channel of the buffer is masked off
  kFog = 0x2000,
  kLineStipple = 0x8000,
  kCullFace = 0x10000,
  kPolygonOffsetPoint = 0x40000,
  kPolygonOffsetLine = 0x80000,
  kPolygonOffsetFill = 0x100000,
  kSeparateSpecular = 0x200000,
  kOwnershipTest = 0x400000,  // front-buffer pixels may belong to another window
};
QM_FLAG_ENUM(Derived)

}  // namespace qm
