// The image commands as display lists run them. Each makes every check of its GL command, the one for glBegin and glEnd
// included, and takes the image as tightly packed, whatever the unpack modes say.
#pragma once

#include <cstdint>

#include "api/gl_types.h"

namespace qm {

struct GLContext;

void TexImage1DExec(GLContext& ctx, GLenum target, GLint level, GLint internalFormat, GLsizei width, GLint border,
                    GLenum format, GLenum type, const void* pixels);
void TexImage2DExec(GLContext& ctx, GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height,
                    GLint border, GLenum format, GLenum type, const void* pixels);
void TexSubImage1DExec(GLContext& ctx, GLenum target, GLint level, GLint xoffset, GLsizei width, GLenum format,
                       GLenum type, const void* pixels);
void TexSubImage2DExec(GLContext& ctx, GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width,
                       GLsizei height, GLenum format, GLenum type, const void* pixels);

void TexCompressedImage2D(GLContext& ctx, GLenum target, GLint level, GLenum internalFormat, GLsizei width,
                          GLsizei height, GLint border, GLsizei imageSize, const void* data);
void TexCompressedSubImage2D(GLContext& ctx, GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width,
                             GLsizei height, GLenum format, GLsizei imageSize, const void* data);

// The error that the arguments of the two compressed commands call for whatever is bound, or GL_NO_ERROR.
GLenum TexCompressedImageCheckArgs(GLContext& ctx, GLenum target, GLint level, GLenum internalFormat, GLsizei width,
                                   GLsizei height, GLint border, GLsizei imageSize);
GLenum TexCompressedSubImageCheckArgs(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width,
                                      GLsizei height, GLenum format, GLsizei imageSize);

}  // namespace qm
