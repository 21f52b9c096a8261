// Fits the depth and stencil buffer records to the chip's depth surfaces.
#pragma once

namespace qm {

struct DepthBuffer;
struct GLContext;
struct StencilBuffer;

// Initialises the record for the visual's 16 or 32 depth bits; does nothing for any other size.
void DepthBufInitHw(GLContext& ctx, DepthBuffer& depth);

// Initialises the record and links it to the context's depth record, whose words it shares.
void StencilBufInitHw(GLContext& ctx, StencilBuffer& stencil);

}  // namespace qm
