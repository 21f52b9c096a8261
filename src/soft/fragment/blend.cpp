// Blending, on runs of colours in buffer units. The store limits the results to the channels' range.
#include "core/context.h"
#include "soft/float4.h"
#include "soft/fragment/fragment.h"

namespace qm {
namespace {

// Both colours run from 0 to 1 here.
QM_INLINE Float4 BlendFactor(GLenum factor, const Float4& source, const Float4& destination) {
  // An alpha factor applies to all four channels, so each alpha is spread over the lanes first.
  const Float4 one(1.0f), sourceAlpha(source.Alpha()), destinationAlpha(destination.Alpha());
  switch (factor) {
    case GL_ZERO: return Float4(0.0f);
    case GL_SRC_COLOR: return source;
    case GL_ONE_MINUS_SRC_COLOR: return one - source;
    case GL_SRC_ALPHA: return sourceAlpha;
    case GL_ONE_MINUS_SRC_ALPHA: return one - sourceAlpha;
    case GL_DST_ALPHA: return destinationAlpha;
    case GL_ONE_MINUS_DST_ALPHA: return one - destinationAlpha;
    case GL_DST_COLOR: return destination;
    case GL_ONE_MINUS_DST_COLOR: return one - destination;
    // With a source alpha of 0.75 and a destination alpha of 0.5, colour is scaled by min(0.75,
    // 0.5) = 0.5, and alpha by 1.
    case GL_SRC_ALPHA_SATURATE: return WithAlpha(Min(sourceAlpha, one - destinationAlpha), one);
    default: return one;
  }
}

QM_INLINE void Blend(const GLContext& ctx, GLenum sourceFactor, GLenum destinationFactor, Float4* source,
                     const Float4* destination, int32_t count) {
  const Float4 reciprocals(ctx.buffers.front.reciprocalMax);
  for (int32_t i = 0; i < count; ++i) {
    // The factors need the 0 to 1 scale, but the weighted colours stay in buffer units, and so
    // does their sum. With a channel maximum of 255, a source alpha of 0.5 and its complement
    // blend 200 over 100 to 100 + 50 = 150.
    const Float4 s = source[i] * reciprocals, d = destination[i] * reciprocals;
    source[i] = source[i] * BlendFactor(sourceFactor, s, d) + destination[i] * BlendFactor(destinationFactor, s, d);
  }
}

void BlendGeneral(const GLContext& ctx, Float4* source, const Float4* destination, int32_t count) {
  Blend(ctx, ctx.fragment.blendSrc, ctx.fragment.blendDst, source, destination, count);
}

// Constant factors let the compiler settle the switch in BlendFactor ahead of the loop.
template <GLenum kSourceFactor, GLenum kDestinationFactor>
void BlendPair(const GLContext& ctx, Float4* source, const Float4* destination, int32_t count) {
  Blend(ctx, kSourceFactor, kDestinationFactor, source, destination, count);
}

BlendProc PickCore(GLenum source, GLenum destination) {
  if (source == GL_SRC_ALPHA) {
    if (destination == GL_ZERO) return BlendPair<GL_SRC_ALPHA, GL_ZERO>;
    if (destination == GL_ONE) return BlendPair<GL_SRC_ALPHA, GL_ONE>;
    if (destination == GL_ONE_MINUS_SRC_ALPHA) return BlendPair<GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA>;
  }
  if (source == GL_ONE_MINUS_SRC_ALPHA && destination == GL_SRC_ALPHA) {
    return BlendPair<GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA>;
  }
  // BlendGeneral computes the same formula, so a new special case above changes speed, not
  // results.
  return BlendGeneral;
}

}  // namespace

void BlendPickProcs(GLContext& ctx) {
  const GLenum source = ctx.fragment.blendSrc, destination = ctx.fragment.blendDst;
  // The values from GL_DST_ALPHA to GL_SRC_ALPHA_SATURATE are consecutive, and each of these
  // factors uses the destination. GL_ONE with GL_ZERO thus leaves the flag false, while
  // GL_DST_COLOR with GL_ZERO sets it.
  const bool sourceFactorReads = source >= GL_DST_ALPHA && source <= GL_SRC_ALPHA_SATURATE;
  ctx.buffers.blendReadsDestination = destination != GL_ZERO || sourceFactorReads;
  ctx.buffers.blendCoreProc = PickCore(source, destination);
}

}  // namespace qm
