// The part of a context's life that has nothing to do with the device or the window system.
#pragma once

namespace qm {

struct GLContext;

// At creation: allocates what the components need from the start. After a failure CtxFreeGeneric releases the rest.
[[nodiscard]] bool CtxInitGeneric(GLContext& ctx);

// At the first make-current, once the buffer records exist: gives all GL state its initial value.
void CtxSetDefaults(GLContext& ctx);

// Releases what the context shares with others or holds by count. The owners in the record free the rest.
void CtxFreeGeneric(GLContext& ctx);

}  // namespace qm
