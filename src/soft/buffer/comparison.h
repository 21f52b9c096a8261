// The eight comparisons of the alpha, stencil and depth tests.
#pragma once

#include <cstdint>

#include "api/gl_enums.h"

namespace qm {

constexpr bool Passes(GLenum func, uint32_t incoming, uint32_t other) {
  switch (func) {
    case GL_NEVER: return false;
    case GL_LESS: return incoming < other;
    case GL_EQUAL: return incoming == other;
    case GL_LEQUAL: return incoming <= other;
    case GL_GREATER: return incoming > other;
    case GL_NOTEQUAL: return incoming != other;
    case GL_GEQUAL: return incoming >= other;
    default: return true;
  }
}

}  // namespace qm
