// Setting up evaluator maps and packing their control points.
#pragma once

#include <cstddef>

#include "api/gl_types.h"
#include "geom/eval/eval_state.h"

namespace qm {

struct GLContext;

void EvalInitDefaults(GLContext& ctx);
void EvalFreeMaps(GLContext& ctx);

// The components of a GL_MAP1_* or GL_MAP2_* target; -1 for any other value.
int EvalMapComponents(GLenum target);

// The context's map for a target of that dimension; null for any other value.
EvalMap* EvalFindMap1(GLContext& ctx, GLenum target);
EvalMap* EvalFindMap2(GLContext& ctx, GLenum target);

// In floats.
constexpr int EvalMap1Size(int components, int order) { return components * order; }
constexpr int EvalMap2Size(int components, int uorder, int vorder) { return components * uorder * vorder; }

// Pack an application's control points, of GLfloat or GLdouble, into floats, u major.
template <class T>
void EvalCopyPoints2(int components, int uorder, int vorder, int ustride, int vstride, const T* points, float* out) {
  for (ptrdiff_t i = 0; i < uorder; ++i)
    for (ptrdiff_t j = 0; j < vorder; ++j)
      for (int c = 0; c < components; ++c) *out++ = static_cast<float>(points[i * ustride + j * vstride + c]);
}

template <class T>
void EvalCopyPoints1(int components, int order, int stride, const T* points, float* out) {
  EvalCopyPoints2(components, order, 1, stride, 0, points, out);
}

}  // namespace qm
