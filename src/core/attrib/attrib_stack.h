// Moving attribute groups between contexts.
#pragma once

#include "api/gl_types.h"

namespace qm {

struct GLContext;

// Takes the groups of `mask` from another context, as glPopAttrib would. `ctx` must be current.
void AttribCopyFromContext(GLContext& ctx, const GLContext& source, GLbitfield mask);

}  // namespace qm
