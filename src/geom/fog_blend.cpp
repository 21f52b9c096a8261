/*
 * Mixes colours with the fog colour and keeps their alpha. FogFactorAt picks the equation for the
 * current mode and clamps its result, and the blending functions all end in Blend, fragments with
 * the fog colour first scaled to the buffer's range.
 */
#include "geom/fog_blend.h"

#include "core/context.h"

namespace qm {
namespace {

Color Blend(const Color& color, const Color& fogColor, float factor) {
  // A factor of 0.25 turns 0.8 over fog of 0.4 into 0.5.
  Color blended = color * factor + fogColor * (1 - factor);
  blended.a = color.a;
  return blended;
}

}  // namespace

float FogFactorAt(const GLContext& ctx, float eyeDistance) {
  const GLenum mode = ctx.fog.mode;
  const auto factorAt = mode == GL_LINEAR ? FogFactor<GL_LINEAR>
                        : mode == GL_EXP  ? FogFactor<GL_EXP>
                                          : FogFactor<GL_EXP2>;
  return Clamp(factorAt(ctx.fog, eyeDistance), 0.0f, 1.0f);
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
