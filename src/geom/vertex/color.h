// The two forms of the current colour, and the switch between the two sets of colour entries.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "api/dispatch_table.h"
#include "base/rounding.h"
#include "geom/current_state.h"
#include "geom/vertex/components.h"

namespace qm {

struct GLContext;

constexpr uint32_t PackArgb(uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha) {
  return alpha << 24 | red << 16 | green << 8 | blue;
}

inline uint32_t ArgbOfRgbaBytes(const GLubyte* rgba) {
  uint32_t abgr;
  std::memcpy(&abgr, rgba, sizeof abgr);
  return std::rotr(__builtin_bswap32(abgr), 8);
}

// Clamps to [0, 1] and rounds to nearest; NaN gives 0.
inline uint32_t UnitToByte(float value) { return static_cast<uint32_t>(RoundToInt(Clamp(value, 0.0f, 1.0f) * 255.0f)); }

inline uint32_t PackUnitColor(const Color& color) {
  return PackArgb(UnitToByte(color.r), UnitToByte(color.g), UnitToByte(color.b), UnitToByte(color.a));
}

// The last colour given, unclamped.
inline Color CurrentColor(const CurrentAttribs& current) {
  if (!current.floatColorStale) return current.floatColor;
  const auto channel = [&](int shift) { return Normalized(static_cast<GLubyte>(current.packedColor >> shift)); };
  return {channel(16), channel(8), channel(0), channel(24)};
}

// Stores both forms. It does not run the colour-changed hook.
inline void SetCurrentColor(CurrentAttribs& current, const Color& color, uint32_t packed) {
  current.floatColor = color;
  current.floatColorStale = false;
  current.packedColor = packed;
  current.currentAttribDirty.Set(Attrib::kColor);
}

inline void SetCurrentColor(CurrentAttribs& current, const Color& color) {
  SetCurrentColor(current, color, PackUnitColor(color));
}

// Writes the processor's own variant of glColor4f into a copy of the packed table.
void VtxInstallColor4fVariant(const GLContext& ctx, DispatchTable& table);

// For a change of GL_COLOR_MATERIAL: they patch the immediate table in use and tell the runtime.
void VtxUseFloatColorEntries(GLContext& ctx);
void VtxUsePackedColorEntries(GLContext& ctx);

}  // namespace qm
