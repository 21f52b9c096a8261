// Set-up and procedure choice of a colour buffer record.
#pragma once

#include "soft/buffer/buffer_state.h"

namespace qm {

// Takes the pixel layout from the context's visual, and recomputes the context's scales that depend on it
// (`colorToBufferFactors`, `alphaTestScale`). The record can be used at once, with every channel writable.
void ColorBufInit(GLContext& ctx, ColorBuffer& buffer);

// Derives the write masks, the format code, the stores and the clear. Run it when the colour mask, the draw buffer or
// the derived flags have changed.
void ColorBufPickProcs(GLContext& ctx, ColorBuffer& buffer);

}  // namespace qm
