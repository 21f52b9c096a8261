// For each kind of client array, the routine that issues an element of a given type and size as its attribute command.
#pragma once

#include "geom/array_state.h"

namespace qm {

// Null when the kind of array does not come in that type and size.
ElementFetch FindElementFetch(ArrayBit array, GLenum type, GLint size);

}  // namespace qm
