#include "geom/fog_blend.h"

#include <cmath>

#include "core/context.h"

namespace qm {
namespace {

float FogFactor(const FogState& fog, float distance) {
  const double thickness = double{fog.density} * distance;
  switch (fog.mode) {
    case GL_EXP: return static_cast<float>(std::exp(-thickness));
    case GL_EXP2: return static_cast<float>(std::exp(-thickness * thickness));
    default: return (fog.end - distance) * fog.scale;
  }
}

Color Blend(const Color& color, const Color& fogColor, float factor) {
  Color blended = color * factor + fogColor * (1 - factor);
  blended.a = color.a;
  return blended;
}

}  // namespace

float FogFactorAt(const GLContext& ctx, float eyeDistance) {
  return Clamp(FogFactor(ctx.fog, std::fabs(eyeDistance)), 0.0f, 1.0f);
}

void FogBlendFragment(const GLContext& ctx, Color& fragmentColor, float factor) {
  fragmentColor = Blend(fragmentColor, ctx.fog.color * ctx.buffers.colorToBufferFactors, factor);
}

void FogBlendVertex(const GLContext& ctx, Color& fragmentColor, float eyeDistance) {
  FogBlendFragment(ctx, fragmentColor, FogFactorAt(ctx, eyeDistance));
}

void FogBlendColor(const GLContext& ctx, Color& out, const Color& in, float factor) {
  out = Blend(in, ctx.fog.color, factor);
}

}  // namespace qm
