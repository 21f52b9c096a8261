/*
 * Merges a unit's texels into the fragment colours, which are overwritten in place.
 * SwTexPickEnvProc turns the mode and the base format into one template instance, whose loop then
 * handles `count` pixels. The simple modes go through Normalize and Apply; the combine mode
 * gathers its inputs, computes a colour half and an alpha half, and joins them. Fragment colours
 * are in buffer units, from 0 to `maxima`, while texels arrive as 0 to 255, so much of the
 * arithmetic is there to keep the two scales apart.
 */
#include "soft/texture/environment.h"

#include "base/conversions.h"
#include "core/context.h"

namespace qm {
namespace {

constexpr bool HasColor(GLenum format) { return format != GL_ALPHA; }
// GL_INTENSITY counts as having both colour and alpha.
constexpr bool HasAlpha(GLenum format) { return format != GL_LUMINANCE && format != GL_RGB; }

// From 0 to 1, with black and full alpha for what the format lacks.
template <GLenum kFormat>
Float4 Normalize(const Float4& texel) {
  // A GL_LUMINANCE texel with 51 in its first channel gives 0.2 in all three colours and an alpha
  // of 1; GL_INTENSITY gives 0.2 in all four channels.
  const Float4 stored = texel * kOneOver255, red(stored[0]);
  if (kFormat == GL_INTENSITY) return red;
  const bool grey = kFormat == GL_LUMINANCE || kFormat == GL_LUMINANCE_ALPHA;
  const Float4 color = HasColor(kFormat) ? (grey ? red : stored) : Float4(0.0f);
  return WithAlpha(color, HasAlpha(kFormat) ? stored : Float4(1.0f));
}

template <GLenum kMode, GLenum kFormat>
Float4 Apply(const Float4& fragment, const Float4& texel, const Float4& envColor, const Float4& maxima) {
  const auto mix = [](const Float4& a, const Float4& b, const Float4& share) {
    return (Float4(1.0f) - share) * a + share * b;
  };
  // A product with a texel from 0 to 1 stays in buffer units. Where the texel itself is the
  // colour, as in GL_REPLACE, it has to be multiplied by `maxima`.
  const Float4 modulated = fragment * texel;
  if (kMode == GL_MODULATE) return modulated;
  if (kMode == GL_REPLACE) return texel * maxima;
  if (kMode == GL_DECAL) {
    if (kFormat != GL_RGB && kFormat != GL_RGBA) return fragment;
    return WithAlpha(mix(fragment, texel * maxima, Float4(texel.Alpha())), fragment);
  }
  const Float4 result = kMode == GL_BLEND ? mix(fragment, envColor, texel) : fragment + texel * maxima;
  // Blend and add treat only the colours their own way and modulate alpha, except for intensity,
  // whose alpha follows the same rule as its colours.
  return kFormat == GL_INTENSITY ? result : WithAlpha(result, modulated);
}

template <GLenum kMode, GLenum kFormat>
void SwTexEnv(const GLContext& ctx, const SwSampler& sampler, Float4* colors, const Float4*, const Float4* texels,
              int32_t count) {
  const Float4 maxima(ctx.buffers.front.maxFloat), envColor = sampler.envColor;
  for (int32_t i = 0; i < count; ++i) {
    const Float4 fragment = colors[i];
    const Float4 result = Apply<kMode, kFormat>(fragment, Normalize<kFormat>(texels[i]), envColor, maxima);
    // Channels that the format lacks keep the fragment's value, so the black or full alpha from
    // Normalize never gets through: GL_REPLACE with GL_RGB leaves the fragment's alpha alone.
    colors[i] = WithAlpha(HasColor(kFormat) ? result : fragment, HasAlpha(kFormat) ? result : fragment);
  }
}

// What the arguments of one fragment's combine can come from, and the scale that they share.
struct CombineInputs {
  Float4 texture, constant, primary, previous;
  Float4 maxima, reciprocals;
};

Float4 SwTexEnvCombineArgument(const TexCombine& half, int index, const CombineInputs& in) {
  const GLenum source = half.source[index], operand = half.operand[index];
  // Stays in force for a source that is none of the three below.
  Float4 value = in.previous;
  if (source == GL_TEXTURE) value = in.texture;
  if (source == GL_CONSTANT_ARB) value = in.constant;
  if (source == GL_PRIMARY_COLOR_ARB) value = in.primary;

  if (operand == GL_SRC_ALPHA || operand == GL_ONE_MINUS_SRC_ALPHA) {
    // Alpha may have another maximum than the colours, so it is brought to 0 to 1 first. An alpha
    // of 51 out of 255 is 0.2, which gives 6.2 in a channel whose maximum is 31.
    value = WithAlpha(in.maxima * (value.Alpha() * in.reciprocals.Alpha()), value);
  }
  return operand == GL_ONE_MINUS_SRC_COLOR || operand == GL_ONE_MINUS_SRC_ALPHA ? in.maxima - value : value;
}

// Computes all four channels; the caller keeps those that this half is for.
Float4 SwTexEnvCombineHalf(const TexCombine& half, const CombineInputs& in) {
  Float4 result = SwTexEnvCombineArgument(half, 0, in);
  if (half.function != GL_REPLACE) {
    const Float4 second = SwTexEnvCombineArgument(half, 1, in);
    switch (half.function) {
      case GL_ADD: result += second; break;
      case GL_ADD_SIGNED_ARB: result = result + second - in.maxima * 0.5f; break;
      case GL_INTERPOLATE_ARB:
        // The third argument is the share of the first one. It must run from 0 to 1, hence the
        // reciprocals.
        result = Lerp(second, result, SwTexEnvCombineArgument(half, 2, in) * in.reciprocals);
        break;
      // Two values in buffer units give a product that is too large by one maximum: with 255 as
      // the maximum, 102 and 51 give 102 * 51 / 255 = 20.4.
      default: result = result * second * in.reciprocals; break;
    }
  }
  return half.scale == 1 ? result : Min(result * static_cast<float>(half.scale), in.maxima);
}

template <GLenum kFormat>
void SwTexEnvCombine(const GLContext& ctx, const SwSampler& sampler, Float4* colors, const Float4* primary,
                     const Float4* texels, int32_t count) {
  const TexEnvRecord& env = ctx.texture.units[sampler.unit].env;
  const Float4 maxima(ctx.buffers.front.maxFloat), reciprocals(ctx.buffers.front.reciprocalMax);
  for (int32_t i = 0; i < count; ++i) {
    const CombineInputs in{
        Normalize<kFormat>(texels[i]) * maxima, sampler.constant, primary[i], colors[i], maxima, reciprocals};
    // Both halves read the same `in`, which holds a copy of the old colour, so neither sees the
    // other's result.
    colors[i] = WithAlpha(SwTexEnvCombineHalf(env.rgb, in), SwTexEnvCombineHalf(env.alpha, in));
  }
}

template <GLenum kFormat>
TexEnvProc PickForMode(GLenum mode) {
  switch (mode) {
    case GL_DECAL: return SwTexEnv<GL_DECAL, kFormat>;
    case GL_BLEND: return SwTexEnv<GL_BLEND, kFormat>;
    case GL_REPLACE: return SwTexEnv<GL_REPLACE, kFormat>;
    case GL_ADD: return SwTexEnv<GL_ADD, kFormat>;
    case GL_COMBINE_ARB: return SwTexEnvCombine<kFormat>;
    default: return SwTexEnv<GL_MODULATE, kFormat>;
  }
}

}  // namespace

TexEnvProc SwTexPickEnvProc(GLenum mode, GLenum baseFormat) {
  switch (baseFormat) {
    case GL_ALPHA: return PickForMode<GL_ALPHA>(mode);
    case GL_LUMINANCE: return PickForMode<GL_LUMINANCE>(mode);
    case GL_LUMINANCE_ALPHA: return PickForMode<GL_LUMINANCE_ALPHA>(mode);
    case GL_INTENSITY: return PickForMode<GL_INTENSITY>(mode);
    case GL_RGB: return PickForMode<GL_RGB>(mode);
    default: return PickForMode<GL_RGBA>(mode);  // colour indices too, whatever their palette holds
  }
}

}  // namespace qm
