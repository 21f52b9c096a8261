// A context from its creation to its destruction.
#pragma once

#include "icd/context_ops.h"
#include "icd/services.h"
#include "icd/visual.h"

namespace qm {

// Without a record in the services, this makes the built-in context, which has no state and no hardware. A failure
// gives null and leaves nothing behind.
GLContext* CtxCreate(const OsServices& services, const VisualRecord& visual);

// Leaves the hardware context handle, and with it the command buffer, for the caller to destroy.
bool CtxDestroy(GLContext& ctx);

extern const GLContextOps kContextOps;

}  // namespace qm
