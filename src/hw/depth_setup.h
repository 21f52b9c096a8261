// Fits the context's depth and stencil records to the chip's depth surfaces.
#pragma once

namespace qm {

struct GLContext;

// Initialises the record for the visual's 16 or 32 depth bits; does nothing for any other size.
void DepthBufInitHw(GLContext& ctx);

// Initialises the record and links it to the depth record, whose words it shares.
void StencilBufInitHw(GLContext& ctx);

}  // namespace qm
