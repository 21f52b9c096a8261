// The context's matrix stacks, user clip planes, viewport, scissor box and clip box.
#pragma once

#include <array>
#include <cstdint>

#include "api/gl_enums.h"
#include "api/gl_types.h"
#include "base/vector.h"
#include "core/limits.h"
#include "geom/xform/matrix.h"

namespace qm {

// What GL_TRANSFORM_BIT saves. Copying it back restores it.
struct TransformState {
  GLenum matrixMode = GL_MODELVIEW;
  std::array<Vec4, kMaxClipPlanes> clipPlanes{};  // In eye coordinates.
};

struct ModelviewEntry {
  Matrix matrix;
  Matrix inverse;             // The transposed inverse; read it through `XformModelviewInverse`.
  Matrix composite;           // Projection x matrix. The top's is always current.
  uint32_t projectionSerial;  // Of the projection that `composite` was built with.
  bool inverseStale;
};

struct ProjectionEntry {
  Matrix matrix;
  uint32_t projectionSerial;  // Different for every value that the projection has had.
  bool isOrtho;               // w does not depend on z.
};

template <class Entry, int kDepth>
struct MatrixStack {
  std::array<Entry, kDepth> entries;
  int topIndex = 0;

  Entry& Top() { return entries[topIndex]; }
  const Entry& Top() const { return entries[topIndex]; }
  int Depth() const { return topIndex + 1; }
};

struct MatrixStacks {
  MatrixStack<ModelviewEntry, kMaxModelviewStackDepth> modelview;
  MatrixStack<ProjectionEntry, kMaxProjectionStackDepth> projection;
  std::array<MatrixStack<Matrix, kMaxTextureStackDepth>, kMaxTextureUnits> texture;
  uint32_t projectionSerialCounter = 0;
};

// What GL_VIEWPORT_BIT saves; `XformRestoreViewport` puts it back.
struct ViewportState {
  GLint x = 0, y = 0;
  GLsizei width = 0, height = 0;
  double depthNear = 0, depthFar = 1;
};

// Takes normalised device coordinates to internal window coordinates: coordinate x scale + offset. The fourth
// elements let the vector kernels carry 1 / w through the same arithmetic.
struct alignas(16) ViewportXform {
  Vec4 scale{0, 0, 0, 1};
  Vec4 offset{0, 0, 0, 0};
};

// What GL_SCISSOR_BIT saves, as glScissor got it.
struct ScissorState {
  GLint x = 0, y = 0;
  GLsizei width = 0, height = 0;

  bool operator==(const ScissorState&) const = default;
};

}  // namespace qm
