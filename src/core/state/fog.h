// The parameters of glFog.
#pragma once

#include "api/gl_types.h"

namespace qm {

// The number of values that a parameter carries; -1 for any other name.
int ParamCountFog(GLenum pname);

}  // namespace qm
