// The two forms of the current colour, and the switch between the two sets of colour entries.
#pragma once

#include <cstdint>

#include "api/dispatch_table.h"
#include "base/conversions.h"
#include "geom/current_state.h"
#include "geom/packed_color.h"

namespace qm {

struct GLContext;

// The last colour given, unclamped.
inline Color CurrentColor(const CurrentAttribs& current) {
  return current.floatColorStale ? UnpackArgb(current.packedColor) * kOneOver255 : current.floatColor;
}

// Stores both forms. It does not run the colour-changed hook.
inline void SetCurrentColor(CurrentAttribs& current, const Color& color, uint32_t packed) {
  current.floatColor = color;
  current.floatColorStale = false;
  current.packedColor = packed;
  current.currentAttribDirty.Set(Attrib::kColor);
}

inline void SetCurrentColor(CurrentAttribs& current, const Color& color) {
  SetCurrentColor(current, color, ColorToHardware(color));
}

// Writes the processor's own variant of glColor4f into a copy of the packed table.
void VtxInstallColor4fVariant(const GLContext& ctx, DispatchTable& table);

// For a change of GL_COLOR_MATERIAL: they patch the immediate table in use and tell the runtime.
void VtxUseFloatColorEntries(GLContext& ctx);
void VtxUsePackedColorEntries(GLContext& ctx);

}  // namespace qm
