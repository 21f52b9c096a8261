// How each GL mode groups vertices into lines, triangles and quads. The walks take a `Run` or a pointer to indices
// alike, and leave out an incomplete last primitive.
#pragma once

#include <array>
#include <cstdint>

#include "core/context.h"

namespace qm {

// Consecutive vertices of the batch, with the interface of an index list.
struct Run {
  uint32_t first;

  constexpr uint32_t operator[](uint32_t i) const { return first + i; }
  constexpr Run operator+(uint32_t i) const { return {first + i}; }
};

// In the order of its outline, with the provoking vertex last.
using Quad = std::array<uint32_t, 4>;

inline void RestartStipple(GLContext& ctx) {
  if (!ctx.batch.stripContinues) ctx.raster.line.stippleStarted = false;
}

// Restarts the stipple before each independent line, and once for a strip or loop.
template <class Vertices, class Draw>
void ForEachLine(GLContext& ctx, GLenum mode, Vertices v, uint32_t count, Draw draw) {
  if (mode == GL_LINES) {
    for (uint32_t i = 0; i + 1 < count; i += 2) {
      RestartStipple(ctx);
      draw(v[i], v[i + 1]);
    }
    return;
  }
  RestartStipple(ctx);
  for (uint32_t i = 0; i + 1 < count; ++i) draw(v[i], v[i + 1]);
  if (mode == GL_LINE_LOOP && !ctx.batch.loopIsOpen && count >= 2) draw(v[count - 1], v[0]);
}

// All triangles have the winding of the first, and their provoking vertex last. Any other mode is taken as a fan.
template <class Vertices, class Draw>
void ForEachTriangle(GLenum mode, Vertices v, uint32_t count, Draw draw) {
  if (mode == GL_TRIANGLES) {
    for (uint32_t i = 0; i + 2 < count; i += 3) draw(v[i], v[i + 1], v[i + 2]);
  } else if (mode == GL_TRIANGLE_STRIP) {
    for (uint32_t i = 0; i + 2 < count; ++i) draw(v[i + i % 2], v[i + 1 - i % 2], v[i + 2]);
  } else {
    for (uint32_t i = 2; i < count; ++i) draw(v[0], v[i - 1], v[i]);
  }
}

template <class Vertices, class Draw>
void ForEachQuad(GLenum mode, Vertices v, uint32_t count, Draw draw) {
  if (mode == GL_QUADS) {
    for (uint32_t i = 0; i + 3 < count; i += 4) draw(Quad{v[i], v[i + 1], v[i + 2], v[i + 3]});
  } else {
    for (uint32_t i = 0; i + 3 < count; i += 2) draw(Quad{v[i + 2], v[i], v[i + 1], v[i + 3]});
  }
}

}  // namespace qm
