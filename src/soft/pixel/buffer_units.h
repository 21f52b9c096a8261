// The factors between [0, 1] and colour-buffer units, in which each channel runs from 0 to its maximum.
#pragma once

#include "core/context.h"

namespace qm {

inline constexpr Color kUnitColor{1, 1, 1, 1};

inline Color ChannelMaxima(const GLContext& ctx) { return ctx.buffers.front.maxFloat; }
inline Color ChannelReciprocals(const GLContext& ctx) { return ctx.buffers.front.reciprocalMax; }

inline Color RasterColor(const GLContext& ctx) {
  return *ctx.rasterPos.vertex.color * ctx.buffers.colorToBufferFactors;
}

}  // namespace qm
