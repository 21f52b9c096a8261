// How a query turns state into the type that its caller asked for: GLfloat, GLdouble, GLint or GLboolean.
#pragma once

#include <type_traits>

#include "api/gl_types.h"
#include "base/rounding.h"

namespace qm {

// A plain number: integers are rounded half away from zero.
template <class Out>
Out QueryPlain(float value) {
  if constexpr (std::is_same_v<Out, GLint>)
    return TruncToInt(value + (value < 0 ? -0.5 : 0.5));
  else if constexpr (std::is_same_v<Out, GLboolean>)
    return value < 0 || value > 0;
  else
    return value;
}

// A colour, normal or depth in [-1, 1]: integers span their whole range, and wrap beyond it.
template <class Out>
Out QueryNormalized(float value) {
  if constexpr (std::is_same_v<Out, GLint>) {
    constexpr double kLargest = 2147482496.0;
    return static_cast<GLint>(TruncToInt64(__builtin_floor(ToSingle(value) * kLargest)));
  } else {
    return QueryPlain<Out>(value);
  }
}

// A count, an enumerant or a flag.
template <class Out>
Out QueryInteger(GLint value) {
  if constexpr (std::is_same_v<Out, GLboolean>)
    return value != 0;
  else
    return static_cast<Out>(value);
}

// Write the first `count` elements of anything that can be indexed.
template <class Out, class Values>
void QueryPlain(const Values& values, unsigned count, Out* out) {
  for (unsigned i = 0; i < count; ++i) out[i] = QueryPlain<Out>(values[i]);
}

template <class Out, class Values>
void QueryNormalized(const Values& values, unsigned count, Out* out) {
  for (unsigned i = 0; i < count; ++i) out[i] = QueryNormalized<Out>(values[i]);
}

}  // namespace qm
