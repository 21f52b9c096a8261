// The colour-table commands, in the two halves that display lists need: the checks and the loads.
#pragma once

#include "api/gl_types.h"

namespace qm {

struct GLContext;

// Each gives the command's error or GL_NO_ERROR, and records nothing.
GLenum ColorTableCheckArgs(GLenum target, GLenum internalFormat, GLsizei width, GLenum format, GLenum type);
GLenum ColorSubTableCheckArgs(GLenum target, GLsizei start, GLsizei count, GLenum format, GLenum type);

// For arguments that passed the check, outside glBegin and glEnd. Internal format 0 empties a proxy's table. `packed`
// says that the data is tightly packed, whatever the unpack modes say. A proxy reads no data.
void ColorTableLoad(GLContext& ctx, GLenum target, GLenum internalFormat, GLsizei width, GLenum format, GLenum type,
                    const void* data, bool packed);
void ColorSubTableLoad(GLContext& ctx, GLenum target, GLsizei start, GLsizei count, GLenum format, GLenum type,
                       const void* data, bool packed);

}  // namespace qm
