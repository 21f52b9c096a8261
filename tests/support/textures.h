// Making, drawing and reading back textures in tests.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "sim/runtime/gl.h"
#include "tests/support/images.h"

using Bytes = std::vector<uint8_t>;
using Pattern = std::function<uint32_t(int x, int y)>;  // 0xAARRGGBB

inline Pattern Solid(uint32_t color) {
  return [color](int, int) { return color; };
}

// Varied texels without a period, whose bytes are multiples of 17 and so survive four bits.
inline uint32_t Varied(int x, int y) {
  uint32_t hash = (x + 1) * 0x9E3779B1u ^ (y + 1) * 0x85EBCA77u;
  hash = (hash ^ hash >> 15) * 0xC2B2AE3Du;
  return (hash >> 4 & 0x0F0F0F0F) * 17;
}

// Tightly packed GL_RGBA bytes, or the first `components` of each.
inline Bytes TexelBytes(int width, int height, const Pattern& pattern, int components = 4) {
  Bytes bytes;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint32_t color = pattern(x, y);
      constexpr int kShifts[] = {16, 8, 0, 24};
      for (int i = 0; i < components; ++i) bytes.push_back(static_cast<uint8_t>(color >> kShifts[i]));
    }
  }
  return bytes;
}

// Lets the 2D texture of that name replace the fragment's colour, without filtering.
inline void UseTexture(GLuint name = 0, GLenum target = GL_TEXTURE_2D) {
  glBindTexture(target, name);
  glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  glEnable(target);
}

inline void LoadImage2D(GLenum internalFormat, int width, int height, const Pattern& pattern, int level = 0) {
  glTexImage2D(GL_TEXTURE_2D, level, internalFormat, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               TexelBytes(width, height, pattern).data());
}

inline void LoadSubImage2D(const sim::Rect& rect, const Pattern& pattern, int level = 0) {
  glTexSubImage2D(GL_TEXTURE_2D, level, rect.x, rect.y, rect.width, rect.height, GL_RGBA, GL_UNSIGNED_BYTE,
                  TexelBytes(rect.width, rect.height, pattern).data());
}

// The whole texture, over a rectangle of the window.
inline void DrawTexture(const sim::Rect& rect) {
  glBegin(GL_QUADS);
  for (const auto& [s, t] : {std::pair{0, 0}, {1, 0}, {1, 1}, {0, 1}}) {
    glTexCoord2i(s, t);
    glVertex2i(rect.x + s * rect.width, rect.y + t * rect.height);
  }
  glEnd();
}

inline GLint LevelParameter(GLenum pname, int level = 0, GLenum target = GL_TEXTURE_2D) {
  GLint value = -1;
  glGetTexLevelParameteriv(target, level, pname, &value);
  return value;
}

inline Bytes ReadLevel(int level = 0, GLenum target = GL_TEXTURE_2D) {
  Bytes bytes(4 * LevelParameter(GL_TEXTURE_WIDTH, level, target) * LevelParameter(GL_TEXTURE_HEIGHT, level, target));
  glGetTexImage(target, level, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
  return bytes;
}
