// Fog for the software paths. It never touches alpha.
#pragma once

#include "base/vector.h"

namespace qm {

struct GLContext;

// How much of its own colour something keeps at an eye distance, in [0, 1].
float FogFactorAt(const GLContext& ctx, float eyeDistance);

// Fog a fragment's colour, which is in the colour buffer's range: by a known factor, or as seen from an eye distance.
void FogBlendFragment(const GLContext& ctx, Color& fragmentColor, float factor);
void FogBlendVertex(const GLContext& ctx, Color& fragmentColor, float eyeDistance);

// Fogs a scaled colour by a known factor, which is not clamped. `out` may be `in`.
void FogBlendColor(const GLContext& ctx, Color& out, const Color& in, float factor);

}  // namespace qm
