// How the components that an application passes, in any of the GL types, become floats.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <type_traits>

#include "api/gl_enums.h"
#include "api/gl_types.h"
#include "base/conversions.h"
#include "base/vector.h"

namespace qm {

template <class T>
inline constexpr GLenum kGlTypeOf = std::is_same_v<T, GLbyte>     ? GL_BYTE
                                    : std::is_same_v<T, GLubyte>  ? GL_UNSIGNED_BYTE
                                    : std::is_same_v<T, GLshort>  ? GL_SHORT
                                    : std::is_same_v<T, GLushort> ? GL_UNSIGNED_SHORT
                                    : std::is_same_v<T, GLint>    ? GL_INT
                                    : std::is_same_v<T, GLuint>   ? GL_UNSIGNED_INT
                                    : std::is_same_v<T, GLfloat>  ? GL_FLOAT
                                                                  : GL_DOUBLE;

// Colours and normals: the full range of an integer type stands for 1, and signs are kept.
constexpr float Normalized(GLbyte c) { return c * kOneOver127; }
constexpr float Normalized(GLubyte c) { return kByteToFloat[c]; }
constexpr float Normalized(GLshort c) { return c * kOneOver32767; }
constexpr float Normalized(GLushort c) { return c * kOneOver65535; }
constexpr float Normalized(GLint c) { return static_cast<float>(c) * kOneOver2To31; }
constexpr float Normalized(GLuint c) { return static_cast<float>(c) * kOneOver2To32; }
constexpr float Normalized(GLfloat c) { return c; }
constexpr float Normalized(GLdouble c) { return static_cast<float>(c); }

template <class T>
constexpr Vec3 ToVec3(T x, T y, T z) {
  return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
}

// Positions and texture coordinates: converted by value, and filled up from (0, 0, 0, 1).
template <class T>
constexpr Vec4 ToVec4(T x, T y = 0, T z = 0, T w = 1) {
  return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z), static_cast<float>(w)};
}

template <unsigned kSize, class T>
constexpr Vec4 ToVec4(const T* v) {
  return ToVec4<T>(v[0], kSize > 1 ? v[1] : 0, kSize > 2 ? v[2] : 0, kSize > 3 ? v[3] : 1);
}

// An element of a client array, which may lie at any address.
template <class T, unsigned kSize>
std::array<T, kSize> LoadElement(const std::byte* element) {
  std::array<T, kSize> components;
  std::memcpy(components.data(), element, sizeof components);
  return components;
}

}  // namespace qm
