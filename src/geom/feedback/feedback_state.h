// The context's feedback and selection state.
#pragma once

#include <array>

#include "api/gl_enums.h"
#include "api/gl_types.h"
#include "core/limits.h"

namespace qm {

// An application's buffer, filled up to its last slot. What does not fit is dropped.
template <class T>
struct ResultBuffer {
  T* base = nullptr;
  GLsizei size = 0;
  GLsizei used = 0;
  bool overflow = false;

  void Restart() {
    used = 0;
    overflow = false;
  }

  void Write(T value) {
    if (used < size)
      base[used++] = value;
    else
      overflow = true;
  }
};

struct FeedbackState {
  ResultBuffer<GLfloat> buffer;
  GLenum type = 0;

  // What glRenderMode does on entering the mode, and what it returns on leaving it.
  void Restart() { buffer.Restart(); }
  GLint Result() const { return buffer.overflow ? -1 : buffer.used; }
};

struct SelectState {
  ResultBuffer<GLuint> buffer;
  GLint hitCount = 0;
  GLuint* pendingDepths = nullptr;  // The minimum and maximum of the open hit record, if there is one.
  std::array<GLuint, kMaxNameStackDepth> names;
  GLint nameCount = 0;

  // What glRenderMode does on entering the mode, and what it returns on leaving it.
  void Restart() {
    buffer.Restart();
    hitCount = nameCount = 0;
    pendingDepths = nullptr;
  }
  GLint Result() const { return buffer.overflow ? -1 : hitCount; }
};

}  // namespace qm
