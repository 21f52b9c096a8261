// The texture environments, which combine a texel with a fragment's colour. None of them limits its result, unless it
// scales it.
#pragma once

#include "api/gl_types.h"
#include "soft/texture/sampler_state.h"

namespace qm {

TexEnvProc SwTexPickEnvProc(GLenum mode, GLenum baseFormat);

}  // namespace qm
