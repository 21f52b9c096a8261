// The three kinds of matrix stack and the commands that work on the current one.
#include "geom/xform/matrix_stack.h"

#include <cmath>

#include "core/command.h"
#include "geom/array/arrays.h"
#include "geom/light/light.h"
#include "geom/unit_vector.h"
#include "geom/vertex/components.h"
#include "geom/xform/viewport.h"

namespace qm {
namespace {

void XformTagComposite(MatrixStacks& stacks) {
  ModelviewEntry& top = stacks.modelview.Top();
  top.composite.type = XformProductType(top.matrix.type, stacks.projection.Top().matrix.type);
  XformPickPointProcs(top.composite);
}

void RebuildComposite(MatrixStacks& stacks) {
  ModelviewEntry& top = stacks.modelview.Top();
  const ProjectionEntry& projection = stacks.projection.Top();
  top.projectionSerial = projection.projectionSerial;
  MatrixMultiply(top.composite, top.matrix, projection.matrix);
  XformTagComposite(stacks);
}

// After a pop: the composite that comes to the top may have been built with another projection.
void RefreshComposite(MatrixStacks& stacks) {
  if (stacks.modelview.Top().projectionSerial != stacks.projection.Top().projectionSerial) RebuildComposite(stacks);
}

void NewProjectionSerial(MatrixStacks& stacks) {
  if (++stacks.projectionSerialCounter != 0) {
    stacks.projection.Top().projectionSerial = stacks.projectionSerialCounter;
    return;
  }
  // The counter has wrapped: renumber, so that no old composite can pass for a current one.
  for (ModelviewEntry& entry : stacks.modelview.entries) entry.projectionSerial = 0;
  for (ProjectionEntry& entry : stacks.projection.entries) entry.projectionSerial = ++stacks.projectionSerialCounter;
  ++stacks.projectionSerialCounter;
}

void ModelviewChanged(GLContext& ctx) {
  ModelviewEntry& top = ctx.matrices.modelview.Top();
  top.inverseStale = true;
  XformPickPointProcs(top.matrix);
  ArrMarkAllDirty(ctx);
}

bool XformProjectionIsOrtho(const Matrix& projection) {
  constexpr int kZToW = 11;
  return projection.elements[kZToW] == 0;
}

void ProjectionChanged(GLContext& ctx) {
  ProjectionEntry& top = ctx.matrices.projection.Top();
  top.isOrtho = XformProjectionIsOrtho(top.matrix);
  XformPickPointProcs(top.matrix);
  NewProjectionSerial(ctx.matrices);
  RebuildComposite(ctx.matrices);
  MarkDirty(ctx, Dirty::kFog);
}

auto& ActiveTextureStack(GLContext& ctx) { return ctx.matrices.texture[ctx.texture.activeUnit]; }

void TextureMatrixChanged(GLContext& ctx) {
  XformPickPointProcs(ActiveTextureStack(ctx).Top());
  MarkDirty(ctx, DirtyTexGen(ctx.texture.activeUnit));
}

// Runs `operation` on the current matrix. It must multiply from the right, for the composite takes it too.
template <class Operation>
void XformApplyToCurrent(GLContext& ctx, Operation operation) {
  MatrixStacks& stacks = ctx.matrices;
  switch (ctx.transform.matrixMode) {
    case GL_MODELVIEW:
      operation(stacks.modelview.Top().matrix);
      operation(stacks.modelview.Top().composite);
      XformTagComposite(stacks);
      return ModelviewChanged(ctx);
    case GL_PROJECTION: operation(stacks.projection.Top().matrix); return ProjectionChanged(ctx);
    default: operation(ActiveTextureStack(ctx).Top()); return TextureMatrixChanged(ctx);
  }
}

void MultiplyCurrent(GLContext& ctx, const Matrix& factor) {
  XformApplyToCurrent(ctx, [&](Matrix& m) { XformMultiplyTagged(m, factor); });
}

void XformLoadCurrent(GLContext& ctx, const Matrix& matrix) {
  if (ctx.transform.matrixMode != GL_MODELVIEW)
    return XformApplyToCurrent(ctx, [&](Matrix& m) { MatrixCopy(m, matrix); });
  MatrixCopy(ctx.matrices.modelview.Top().matrix, matrix);
  RebuildComposite(ctx.matrices);
  ModelviewChanged(ctx);
}

Matrix Identity(MatrixType type = MatrixType::kIdentity) {
  Matrix m{};
  MatrixIdentity(m);
  m.type = type;
  XformPickPointProcs(m);
  return m;
}

void XformIdentityModelview(GLContext& ctx) {
  ModelviewEntry& top = ctx.matrices.modelview.Top();
  top.matrix = top.inverse = Identity();
  XformPickInverseProcs(top.inverse);
  top.inverseStale = false;
  RebuildComposite(ctx.matrices);
  LightTransformPositions(ctx);
  ArrMarkAllDirty(ctx);
}

template <class Entry, int kDepth>
void Push(MatrixStack<Entry, kDepth>& stack) {
  if (stack.Depth() == kDepth) return StateSetError(GL_STACK_OVERFLOW);
  stack.entries[stack.topIndex + 1] = stack.Top();
  ++stack.topIndex;
}

template <class Entry, int kDepth>
[[nodiscard]] bool Pop(MatrixStack<Entry, kDepth>& stack) {
  if (stack.Depth() == 1) return Refuse(GL_STACK_UNDERFLOW, false);
  --stack.topIndex;
  return true;
}

void XformPopModelview(GLContext& ctx) {
  if (!Pop(ctx.matrices.modelview)) return;
  RefreshComposite(ctx.matrices);
  LightTransformPositions(ctx);
  ArrMarkAllDirty(ctx);
}

void XformPopProjection(GLContext& ctx) {
  if (!Pop(ctx.matrices.projection)) return;
  RefreshComposite(ctx.matrices);
  MarkDirty(ctx, Dirty::kFog);
}

void XformPopTexture(GLContext& ctx) {
  if (Pop(ActiveTextureStack(ctx))) TextureMatrixChanged(ctx);
}

template <class T>
Matrix GeneralMatrix(const T* values) {
  Matrix m{};
  for (int i = 0; i < 16; ++i) m.elements[i] = static_cast<float>(values[i]);
  return m;
}

Matrix RotationMatrix(float degrees, const Vec3& axis) {
  const auto [x, y, z] = VecNormalize3(axis);
  const float angle = degrees * kRadiansPerDegree;
  const float s = std::sin(angle), c = std::cos(angle), t = 1 - c;
  Matrix rotation = Identity(axis.x == 0 && axis.y == 0 ? MatrixType::kPlanar : MatrixType::kAffine);
  auto& m = rotation.elements;
  m[0] = x * x + (1 - x * x) * c;
  m[5] = y * y + (1 - y * y) * c;
  m[10] = z * z + (1 - z * z) * c;
  m[1] = t * x * y + z * s;
  m[4] = t * x * y - z * s;
  m[2] = t * x * z - y * s;
  m[8] = t * x * z + y * s;
  m[6] = t * y * z + x * s;
  m[9] = t * y * z - x * s;
  return rotation;
}

template <class T>
void LoadMatrix(const T* values) {
  GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  XformLoadCurrent(ctx, GeneralMatrix(values));
}

template <class T>
void MultMatrix(const T* values) {
  GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  MultiplyCurrent(ctx, GeneralMatrix(values));
}

void XformRotate(float degrees, const Vec3& axis) {
  GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  MultiplyCurrent(ctx, RotationMatrix(degrees, axis));
}

template <void (*kOperation)(Matrix&, const Vec3&)>
void ApplyVector(const Vec3& argument) {
  GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  XformApplyToCurrent(ctx, [&](Matrix& m) { kOperation(m, argument); });
}

}  // namespace

void XformInitMatrixStacks(GLContext& ctx) {
  ctx.matrices.projection.Top() = {.matrix = Identity(), .projectionSerial = 0, .isOrtho = true};
  for (auto& stack : ctx.matrices.texture) stack.Top() = Identity();
  XformIdentityModelview(ctx);
  XformUpdateDepthRange(ctx);
}

void XformValidateModelviewInverse(GLContext& ctx) {
  ModelviewEntry& top = ctx.matrices.modelview.Top();
  MatrixInvertTranspose(top.inverse, top.matrix);
  XformPickInverseProcs(top.inverse);
  top.inverseStale = false;
  LightTransformPositions(ctx);
}

const Matrix& XformModelviewInverse(GLContext& ctx) {
  const ModelviewEntry& top = ctx.matrices.modelview.Top();
  if (top.inverseStale) XformValidateModelviewInverse(ctx);
  return top.inverse;
}

void GLAPIENTRY glMatrixMode(GLenum mode) {
  GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  if (mode != GL_MODELVIEW && mode != GL_PROJECTION && mode != GL_TEXTURE) return StateSetError(GL_INVALID_ENUM);
  ctx.transform.matrixMode = mode;
}

void GLAPIENTRY glLoadIdentity() {
  GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  if (ctx.transform.matrixMode == GL_MODELVIEW) return XformIdentityModelview(ctx);
  XformLoadCurrent(ctx, Identity());
}

void GLAPIENTRY glPushMatrix() {
  GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  switch (ctx.transform.matrixMode) {
    case GL_MODELVIEW: return Push(ctx.matrices.modelview);
    case GL_PROJECTION: return Push(ctx.matrices.projection);
    default: return Push(ActiveTextureStack(ctx));
  }
}

void GLAPIENTRY glPopMatrix() {
  GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  switch (ctx.transform.matrixMode) {
    case GL_MODELVIEW: return XformPopModelview(ctx);
    case GL_PROJECTION: return XformPopProjection(ctx);
    default: return XformPopTexture(ctx);
  }
}

void GLAPIENTRY glLoadMatrixf(const GLfloat* m) { LoadMatrix(m); }
void GLAPIENTRY glLoadMatrixd(const GLdouble* m) { LoadMatrix(m); }
void GLAPIENTRY glMultMatrixf(const GLfloat* m) { MultMatrix(m); }
void GLAPIENTRY glMultMatrixd(const GLdouble* m) { MultMatrix(m); }
void GLAPIENTRY glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) { XformRotate(angle, {x, y, z}); }
void GLAPIENTRY glRotated(GLdouble angle, GLdouble x, GLdouble y, GLdouble z) {
  XformRotate(static_cast<float>(angle), ToVec3(x, y, z));
}
void GLAPIENTRY glScalef(GLfloat x, GLfloat y, GLfloat z) { ApplyVector<XformScaleMatrix>({x, y, z}); }
void GLAPIENTRY glScaled(GLdouble x, GLdouble y, GLdouble z) { ApplyVector<XformScaleMatrix>(ToVec3(x, y, z)); }
void GLAPIENTRY glTranslatef(GLfloat x, GLfloat y, GLfloat z) { ApplyVector<XformTranslateMatrix>({x, y, z}); }
void GLAPIENTRY glTranslated(GLdouble x, GLdouble y, GLdouble z) { ApplyVector<XformTranslateMatrix>(ToVec3(x, y, z)); }

void GLAPIENTRY glFrustum(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble zNear, GLdouble zFar) {
  GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  const auto [width, height, depth] = ToVec3(right - left, top - bottom, zFar - zNear);
  if (zNear <= 0 || zFar <= 0 || width == 0 || height == 0 || depth == 0) return StateSetError(GL_INVALID_VALUE);
  // clang-format off
  const double columns[] = {2 * zNear / width,      0,                       0,                         0,
                            0,                      2 * zNear / height,      0,                         0,
                            (right + left) / width, (top + bottom) / height, -(zFar + zNear) / depth,   -1,
                            0,                      0,                       -2 * zFar * zNear / depth, 0};
  // clang-format on
  MultiplyCurrent(ctx, GeneralMatrix(columns));
}

void GLAPIENTRY glOrtho(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble zNear, GLdouble zFar) {
  GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  const double width = right - left, height = top - bottom, depth = zFar - zNear;
  if (width == 0 || height == 0 || depth == 0) return StateSetError(GL_INVALID_VALUE);
  // clang-format off
  const double columns[] = {2 / width,               0,                        0,                       0,
                            0,                       2 / height,               0,                       0,
                            0,                       0,                        -2 / depth,              0,
                            -(right + left) / width, -(top + bottom) / height, -(zFar + zNear) / depth, 1};
  // clang-format on
  Matrix ortho = GeneralMatrix(columns);
  ortho.type = MatrixType::kScaleTranslate;
  MultiplyCurrent(ctx, ortho);
}

}  // namespace qm
