// The fog equations, and fogging colours on the software paths, which never touches alpha.
#pragma once

#include <cmath>

#include "base/vector.h"
#include "core/state.h"

namespace qm {

struct GLContext;

// How much of its own colour something keeps at an eye distance, before any clamping.
template <GLenum kMode>
float FogFactor(const FogState& fog, float eyeDistance) {
  const float distance = std::fabs(eyeDistance);
  if constexpr (kMode == GL_LINEAR) return (fog.end - distance) * fog.scale;
  const double thickness = double{fog.density} * distance;
  return static_cast<float>(std::exp(kMode == GL_EXP ? -thickness : -thickness * thickness));
}

// The same by the mode in force, in [0, 1].
float FogFactorAt(const GLContext& ctx, float eyeDistance);

// Fog a fragment's colour, which is in the colour buffer's range: by a known factor, or as seen from an eye distance.
void FogBlendFragment(const GLContext& ctx, Color& fragmentColor, float factor);
void FogBlendVertex(const GLContext& ctx, Color& fragmentColor, float eyeDistance);

// Fogs a scaled colour by a known factor, which is not clamped. `out` may be `in`.
void FogBlendColor(const GLContext& ctx, Color& out, const Color& in, float factor);

}  // namespace qm
