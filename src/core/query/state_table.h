// The state that glGet can answer, in the form in which the context holds it.
#pragma once

#include "api/gl_types.h"

namespace qm {

struct GLContext;

struct StateValues {
  enum class Form { kPlain, kNormalized, kInteger };
  static constexpr unsigned kMaxCount = 16;

  Form form;
  unsigned count;
  union {
    float floats[kMaxCount];
    GLint integers[kMaxCount];  // enumerants and flags too
  };
};

using StateReader = StateValues (*)(const GLContext& ctx);

// Null for a name that is unknown, or that glIsEnabled answers.
StateReader FindStateReader(GLenum pname);

}  // namespace qm
