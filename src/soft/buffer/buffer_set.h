// Attaching, sizing and releasing the buffer records of a context together.
#pragma once

#include <cstdint>

#include "soft/buffer/buffer_state.h"

namespace qm {

struct DrawableCore;

void SwBufferInit(SwBuffer& buffer);
void SwBufferAttach(SwBuffer& buffer, BufferObject& surface);
void SwBufferDetach(SwBuffer& buffer);

// Binds the context to the drawable that its services name, and takes over the size and row order.
void SwDrawableAttach(GLContext& ctx);

// The drawable's destroy notification: frees what the records have hung on its surfaces.
void SwDrawableFree(DrawableCore& drawable);

void SwBuffersAttach(GLContext& ctx);
void SwBuffersDetachAll(GLContext& ctx);

// Brings every surface to the drawable's size. A surface that fails is out of reach until a later call succeeds.
[[nodiscard]] bool SwBuffersResize(GLContext& ctx, int32_t width, int32_t height);

// Resizes the surfaces if their size differs, and then makes it the context's drawable size.
[[nodiscard]] bool SwBuffersSetSize(GLContext& ctx, int32_t width, int32_t height);

// The same, with the size that the window has now.
[[nodiscard]] bool SwBuffersUpdateSize(GLContext& ctx);

// Whether the pixel is in the visible part of the window.
bool SwOwnershipTest(const GLContext& ctx, int32_t x, int32_t y);

// Fills the clip box through the surface's own fill operation.
void SwBufferFill(GLContext& ctx, const SwBuffer& buffer, uint32_t value);

}  // namespace qm
