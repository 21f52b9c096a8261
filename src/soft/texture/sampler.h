// Software texturing: choosing the procedures of each unit, and applying the units to fragments.
#pragma once

#include <cstdint>

#include "base/vector.h"
#include "soft/float4.h"
#include "soft/texture/sampler_state.h"

namespace qm {

struct Vertex;

// Run after the textures in effect are known.
void ValidateTextureProcs(GLContext& ctx);

// Applies one unit to at most kMaxSampleRun colours. `primary` holds them as they were before any unit; for the first
// unit it may be `colors` itself.
void SwTexApply(const GLContext& ctx, const SwSampler& sampler, const SamplePoint* points, Float4* colors,
                const Float4* primary, int32_t count);

// Applies every unit in effect to the colour, in buffer units, of a point or a raster position, which is magnified.
void SwTextureAtVertex(const GLContext& ctx, Color& color, const Vertex& vertex);

// The level-of-detail term at a triangle's vertex, from its texture values and their changes with x and y.
float SwTexLambdaTriangle(const SwSampler& sampler, const Float4& at, const Float4& stepX, const Float4& stepY);

// The level-of-detail term of a line.
float SwTexLambdaLine(const SwSampler& sampler, const Vertex& from, const Vertex& to);

}  // namespace qm
