// Formats, types and sizes of images in memory, and the packed copy of a client image.
#pragma once

#include <cstddef>
#include <optional>

#include "api/gl_types.h"

namespace qm {

struct GLContext;

// GL_RED to GL_LUMINANCE_ALPHA, GL_ABGR_EXT, GL_BGR_EXT and GL_BGRA_EXT.
bool PixIsColorFormat(GLenum format);
// GL_COLOR_INDEX and GL_STENCIL_INDEX.
bool PixIsIndexFormat(GLenum format);

// GL_NO_ERROR when `type` can carry `format`. GL_INVALID_OPERATION for a packed type with the wrong number of
// components; GL_INVALID_ENUM for an unknown type, and for GL_BITMAP without an index format.
GLenum PixCheckType(GLenum format, GLenum type);

// Elements of one pixel: 1 for the packed types.
int PixComponentsPerGroup(GLenum format, GLenum type);
// 0 for an unknown type.
int PixBytesPerElement(GLenum type);

// Bytes of the packed form: rows without padding, GL_BITMAP rows in whole bytes. None for a negative size or 2 GiB and
// more, which callers treat as a failed allocation.
std::optional<size_t> PixImageSize(GLsizei width, GLsizei height, GLenum format, GLenum type);

// Copies a client image, laid out by the unpack modes, into the packed form: host byte order, and for GL_BITMAP the
// first pixel in the most significant bit. Takes the packed types as they are. Touches nothing when the image is empty.
void PixUnpackImage(const GLContext& ctx, GLsizei width, GLsizei height, GLsizei depth, GLenum format, GLenum type,
                    const void* source, void* destination);

inline void PixUnpackImage2D(const GLContext& ctx, GLsizei width, GLsizei height, GLenum format, GLenum type,
                             const void* source, void* destination) {
  PixUnpackImage(ctx, width, height, 1, format, type, source, destination);
}

}  // namespace qm
