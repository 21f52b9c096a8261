// glMap and glMapGrid.
#include "geom/eval/eval_map.h"

#include <utility>

#include "core/command.h"
#include "core/memory.h"

namespace qm {
namespace {

struct MapDefault {
  int components;
  float point[4];
};

// Indexed by EvalMapIndex, so the entries must keep the order of that enum. Each default is a
// single control point, which fits the order of 1 that a fresh EvalAxis has.
constexpr MapDefault kMapDefaults[kEvalMapCount] = {
    {4, {1, 1, 1, 1}}, {1, {1}},          {3, {0, 0, 1}}, {1, {0}},          {2, {0, 0}},
    {3, {0, 0, 0}},    {4, {0, 0, 0, 1}}, {3, {0, 0, 0}}, {4, {0, 0, 0, 1}},
};

bool IsValidAxis(const EvalAxis& axis, GLint stride, int components) {
  // The ends are compared after Axis has narrowed them to float, so doubles such as 1.0 and
  // 1.00000001 count as equal and are refused. Equal ends would make the sampler divide by zero.
  return axis.from != axis.to && axis.order >= 1 && axis.order <= kMaxEvalOrder && stride >= components;
}

template <class T>
EvalAxis Axis(GLint order, T from, T to) {
  return {order, static_cast<float>(from), static_cast<float>(to)};
}

template <class T>
void EvalMapStore(GLContext& ctx, EvalMap* map, EvalAxis u, GLint ustride, EvalAxis v, GLint vstride, const T* points) {
  // Every check comes before the first write, so a call that fails leaves the old map as it was.
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  if (!map) return StateSetError(GL_INVALID_ENUM);
  if (!IsValidAxis(u, ustride, map->components) || !IsValidAxis(v, vstride, map->components))
    return StateSetError(GL_INVALID_VALUE);

  // Applications load a patch of the same size before every mesh.
  if (!map->storage || u.order * v.order != map->u.order * map->v.order) {
    // The new array is held apart until it is known to exist: running out of memory keeps the old
    // points and orders. Only the product of the orders matters for reuse, so a 4 x 3 patch can
    // take over the storage of a 3 x 4 one.
    auto storage = AllocateArray<float>(ctx, EvalMap2Size(map->components, u.order, v.order));
    if (!storage) return StateSetError(GL_OUT_OF_MEMORY);
    map->storage = std::move(storage);
    map->points = map->storage.data();
  }
  // The axes change only now, because the size test above needs the old orders.
  map->u = u;
  map->v = v;
  EvalCopyPoints2(map->components, u.order, v.order, ustride, vstride, points, map->storage.data());
}

template <class T>
void Map1(GLenum target, T u1, T u2, GLint stride, GLint order, const T* points) {
  GLContext& ctx = CurrentContext();
  // The unused direction gets order 1 and the domain 0 to 1. Passing `stride` again lets it pass
  // the stride check whenever u does; the copy multiplies it by j = 0 only.
  EvalMapStore(ctx, EvalFindMap1(ctx, target), Axis(order, u1, u2), stride, EvalAxis{}, stride, points);
}

template <class T>
void Map2(GLenum target, EvalAxis u, GLint ustride, EvalAxis v, GLint vstride, const T* points) {
  GLContext& ctx = CurrentContext();
  EvalMapStore(ctx, EvalFindMap2(ctx, target), u, ustride, v, vstride, points);
}

template <class T>
EvalGridAxis GridAxis(GLint segments, T from, T to) {
  return {segments, static_cast<float>(from), static_cast<float>(to)};
}

void MapGrid1(const EvalGridAxis& u) {
  GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  ctx.eval.grids.u1 = u;
}

void MapGrid2(const EvalGridAxis& u, const EvalGridAxis& v) {
  GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  ctx.eval.grids.u2 = u;
  ctx.eval.grids.v2 = v;
}

}  // namespace

void EvalInitDefaults(GLContext& ctx) {
  ctx.eval = {};
  for (int i = 0; i < kEvalMapCount; ++i) {
    for (EvalMap* map : {&ctx.eval.maps1[i], &ctx.eval.maps2[i]}) {
      // Set once here and not by glMap, which relies on it to check strides and size the storage.
      map->components = kMapDefaults[i].components;
      map->points = kMapDefaults[i].point;
    }
  }
}

// This leaves maps with no components and null points, so EvalInitDefaults must run before they
// are used again.
void EvalFreeMaps(GLContext& ctx) { ctx.eval = {}; }

int EvalMapComponents(GLenum target) {
  for (GLenum first : {GL_MAP1_COLOR_4, GL_MAP2_COLOR_4})
    if (target - first < kEvalMapCount) return kMapDefaults[target - first].components;
  return -1;
}

EvalMap* EvalFindMap1(GLContext& ctx, GLenum target) {
  return target - GL_MAP1_COLOR_4 < kEvalMapCount ? &ctx.eval.maps1[target - GL_MAP1_COLOR_4] : nullptr;
}

EvalMap* EvalFindMap2(GLContext& ctx, GLenum target) {
  return target - GL_MAP2_COLOR_4 < kEvalMapCount ? &ctx.eval.maps2[target - GL_MAP2_COLOR_4] : nullptr;
}

void GLAPIENTRY glMap1f(GLenum target, GLfloat u1, GLfloat u2, GLint stride, GLint order, const GLfloat* points) {
  Map1(target, u1, u2, stride, order, points);
}

void GLAPIENTRY glMap1d(GLenum target, GLdouble u1, GLdouble u2, GLint stride, GLint order, const GLdouble* points) {
  // The strides count elements of the application's type, here doubles, and not bytes.
  Map1(target, u1, u2, stride, order, points);
}

void GLAPIENTRY glMap2f(GLenum target, GLfloat u1, GLfloat u2, GLint ustride, GLint uorder, GLfloat v1, GLfloat v2,
                        GLint vstride, GLint vorder, const GLfloat* points) {
  Map2(target, Axis(uorder, u1, u2), ustride, Axis(vorder, v1, v2), vstride, points);
}

void GLAPIENTRY glMap2d(GLenum target, GLdouble u1, GLdouble u2, GLint ustride, GLint uorder, GLdouble v1, GLdouble v2,
                        GLint vstride, GLint vorder, const GLdouble* points) {
  Map2(target, Axis(uorder, u1, u2), ustride, Axis(vorder, v1, v2), vstride, points);
}

void GLAPIENTRY glMapGrid1f(GLint n, GLfloat u1, GLfloat u2) { MapGrid1(GridAxis(n, u1, u2)); }
void GLAPIENTRY glMapGrid1d(GLint n, GLdouble u1, GLdouble u2) { MapGrid1(GridAxis(n, u1, u2)); }

void GLAPIENTRY glMapGrid2f(GLint un, GLfloat u1, GLfloat u2, GLint vn, GLfloat v1, GLfloat v2) {
  MapGrid2(GridAxis(un, u1, u2), GridAxis(vn, v1, v2));
}

void GLAPIENTRY glMapGrid2d(GLint un, GLdouble u1, GLdouble u2, GLint vn, GLdouble v1, GLdouble v2) {
  MapGrid2(GridAxis(un, u1, u2), GridAxis(vn, v1, v2));
}

}  // namespace qm
