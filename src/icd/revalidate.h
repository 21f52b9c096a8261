// Bringing a drawable's surfaces back after they were lost or the display mode has changed.
#pragma once

#include "icd/buffer_object.h"

namespace qm {

struct Drawable;
struct GLContext;
struct IcdContext;

// Restores the surfaces and rebinds the calling thread's context to them; their contents are cleared at its next
// validation. Does nothing while a special window other than the drawable's own exists. Takes IcdMutex and the
// hardware lock, so it cannot run inside an access bracket.
void SurfRevalidateDrawable(Drawable& drawable);

// Rebinds a bound context's buffers if its drawable asks for that, and otherwise only reads the primary surface's
// address again. Either way its textures are downloaded afresh and its buffers cleared.
void SurfRevalidate(IcdContext& record);

// The restore operation of the buffers that are DirectDraw surfaces. A surface that cannot be had is dropped.
bool SurfRestore(BufferObject& buffer, DrawableCore& core);

// Whether the context or the drawable still has the pixel size of an earlier display mode.
bool SurfDepthIsStale(const Drawable& drawable, const GLContext& ctx);

}  // namespace qm
