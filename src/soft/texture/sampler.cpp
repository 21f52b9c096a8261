/*
 * Turns the texture state of each unit into a sampler, and runs colours through the samplers.
 * ValidateTextureProcs has to come first, since SwTexApply calls the procedures it stores: the
 * filter fetches texels, then the environment combines them with the colours in place, ready for
 * the next unit. The two SwTexLambda functions compute squared scales, in the terms of
 * SamplePoint's lod.
 */
#include "soft/texture/sampler.h"

#include "base/conversions.h"
#include "core/context.h"
#include "core/texture/tex_obj.h"
#include "soft/texture/environment.h"
#include "soft/texture/filter.h"

namespace qm {
namespace {

// The squared length, in texels of level 0, of a move in s and t.
float SquaredTexels(const SwSampler& sampler, float ds, float dt) {
  const TexLevel& level = sampler.texture->object->levels[0];
  const float across = ds * level.innerWidthFloat, down = dt * level.innerHeightFloat;
  return across * across + down * down;
}

}  // namespace

void ValidateTextureProcs(GLContext& ctx) {
  const Float4 maxima(ctx.buffers.front.maxFloat);
  for (int32_t unit = 0; unit < kMaxTextureUnits; ++unit) {
    SwSampler& sampler = ctx.raster.samplers[unit];
    const TexInEffect& texture = ctx.texture.slots[unit].inEffect;
    // Clearing first leaves a unit without a texture with a null pointer, by which
    // SwTextureAtVertex skips it.
    sampler = {};
    if (!texture.object) continue;

    const TexEnvRecord& env = ctx.texture.units[unit].env;
    sampler.texture = &texture;
    sampler.unit = unit;
    sampler.lodBias = env.lodBias;
    sampler.envColor = Float4(env.color) * maxima;
    sampler.constant = Float4(RoundToEven(Float4(env.color) * kColorScale)) * kOneOver255 * maxima;
    sampler.envProc = SwTexPickEnvProc(env.mode, texture.object->levels[0].baseFormat);
    // This reads the texture through the sampler, so sampler.texture must be set by now.
    SwTexPickFilters(sampler);
  }
}

void SwTexApply(const GLContext& ctx, const SwSampler& sampler, const SamplePoint* points, Float4* colors,
                const Float4* primary, int32_t count) {
  Float4 texels[kMaxSampleRun];
  sampler.texProc(sampler, points, texels, count);
  sampler.envProc(ctx, sampler, colors, primary, texels, count);
}

void SwTextureAtVertex(const GLContext& ctx, Color& color, const Vertex& vertex) {
  // The first unit overwrites textured, so the original colour is kept apart for the later ones.
  const Float4 primary(color);
  Float4 textured = primary;
  for (const SwSampler& sampler : ctx.raster.samplers) {
    if (!sampler.texture) continue;
    const Vec4& coord = vertex.texCoord[sampler.unit];
    // A lod of 1 is not above either value of minifyThreshold, so the magnification filter is
    // chosen.
    const SamplePoint point{coord.x / coord.w, coord.y / coord.w, 1};
    SwTexApply(ctx, sampler, &point, &textured, &primary, 1);
  }
  color = textured.ToColor();
}

float SwTexLambdaTriangle(const SwSampler& sampler, const Float4& at, const Float4& stepX, const Float4& stepY) {
  const auto overTwoPixels = [&](const Float4& step) {
    const Float4 after = at + step, before = at - step;
    const Float4 move = after / Float4(after[kTexQ]) - before / Float4(before[kTexQ]);
    return SquaredTexels(sampler, move[kTexS], move[kTexT]);
  };
  // The moves span two pixels, which makes their squares four times too large: 6 texels give 36,
  // and a quarter of it is 9, the square of 3 texels to a pixel.
  return 0.25f * Max(overTwoPixels(stepX), overTwoPixels(stepY));
}

float SwTexLambdaLine(const SwSampler& sampler, const Vertex& from, const Vertex& to) {
  const Vec4 &a = from.texCoord[sampler.unit], &b = to.texCoord[sampler.unit];
  const float dx = to.window.x - from.window.x, dy = to.window.y - from.window.y;
  // A line of 4 pixels that crosses 12 texels gives 144 / 16 = 9.
  return SquaredTexels(sampler, b.x / b.w - a.x / a.w, b.y / b.w - a.y / a.w) / (dx * dx + dy * dy);
}

}  // namespace qm
