// The work of glDrawPixels, glReadPixels and glCopyPixels, for checked arguments and with no validation pending. Each
// takes the hardware lock, and does nothing when it cannot have it. It picks the software procedures itself, and only
// then, because taking the lock can rebind the buffers.
#pragma once

#include "api/gl_types.h"

namespace qm {

struct GLContext;

void PixDrawPixels(GLContext& ctx, GLsizei width, GLsizei height, GLenum format, GLenum type, const void* pixels,
                   bool packed);

void PixReadPixels(GLContext& ctx, GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type,
                   void* pixels);

// `format` is GL_RGBA, GL_DEPTH_COMPONENT or GL_STENCIL_INDEX.
void PixCopyPixels(GLContext& ctx, GLint x, GLint y, GLsizei width, GLsizei height, GLenum format);

}  // namespace qm
