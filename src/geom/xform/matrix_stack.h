// The matrix stacks' set-up and the lazily computed modelview inverse.
#pragma once

#include "geom/xform/xform_state.h"

namespace qm {

struct GLContext;

// Puts one identity on every stack and sets the default depth range.
void XformInitMatrixStacks(GLContext& ctx);

// Recomputes the modelview top's inverse, and with it the lights' object-space directions.
void XformValidateModelviewInverse(GLContext& ctx);

// The transposed inverse of the modelview top, brought up to date. `XformPoint` with it takes a plane to eye space.
const Matrix& XformModelviewInverse(GLContext& ctx);

}  // namespace qm
