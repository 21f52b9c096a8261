// Loops that copy a range of a client array into the batch's layouts, one for each type and size.
#pragma once

#include <cstddef>
#include <cstdint>

#include "api/gl_types.h"

namespace qm {

// Reads `count` elements, `stride` bytes apart and at any alignment, and writes them one after the other.
template <class Out>
using ArrayConverter = void (*)(const std::byte* source, std::ptrdiff_t stride, Out* destination, uint32_t count);

// Each is null for a type and size without a converter, such as any of GL_DOUBLE.
ArrayConverter<float> PositionConverter(GLenum type, GLint size);   // to x, y, z, w or s, t, r, q
ArrayConverter<float> TexCoord2Converter(GLenum type, GLint size);  // to s, t
ArrayConverter<float> NormalConverter(GLenum type);                 // to three floats, scaled as by glNormal
ArrayConverter<uint32_t> ColorConverter(GLenum type, GLint size);   // to A8R8G8B8

}  // namespace qm
