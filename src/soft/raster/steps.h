// The steps that span and line chains are built of, and the running of a chain.
#pragma once

#include <cstdint>

#include "soft/float4.h"
#include "soft/raster/span_state.h"

namespace qm {

// Where the pixels of a span lie.
enum class SpanShape { kRow, kLine };

// Each of these appends what the state asks for, which may be nothing.
void AddShadeAndTextureSteps(const GLContext& ctx, SpanChain& chain);
void AddSecondaryColorStep(const GLContext& ctx, SpanChain& chain);
void AddAlphaTestStep(const GLContext& ctx, SpanChain& chain);
void AddStencilAndDepthSteps(const GLContext& ctx, SpanChain& chain, SpanShape shape);

// Whether no fragment can change any buffer, so that a chain need not run.
bool SwDepthRejectsAll(const GLContext& ctx);

// Fills `lineChain`.
void SwBuildLineChain(GLContext& ctx);

// Moves the line stipple on by a number of pixels.
void SwLineAdvanceStipple(GLContext& ctx, int32_t pixels);

enum class Alive { kAll, kSome, kNone };

// Runs steps [begin, end), each in the form that suits the pixels that are still alive.
Alive SwRunSteps(GLContext& ctx, const SpanChain& chain, int32_t begin, int32_t end, Alive alive);

// Runs a chain from `begin` to its end: the steps from `split` on once for each colour buffer that is drawn to.
void SwRunChain(GLContext& ctx, const SpanChain& chain, int32_t begin, Alive alive);

// The polygon stipple of a row, with the pixel at `x` in the top bit.
uint32_t SwStippleWord(const GLContext& ctx, int32_t x, int32_t y);

inline Float4 AddSecondary(const Float4& color, const Float4& secondary, const Float4& maxima) {
  return WithAlpha(Min(color + secondary, maxima), color);
}

}  // namespace qm
