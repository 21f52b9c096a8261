// How the active unit generates texture coordinates: glTexGen and glGetTexGen.
#include <type_traits>

#include "base/rounding.h"
#include "core/command.h"
#include "core/query/convert.h"
#include "core/texture/texture.h"
#include "geom/array/arrays.h"
#include "geom/xform/matrix_stack.h"

namespace qm {
namespace {

// Null after an error.
TexGenRecord* ActiveGeneration(GLContext& ctx, GLenum coord) {
  if (InsideBeginEnd(ctx)) return Refuse(GL_INVALID_OPERATION, nullptr);
  // The range test makes the subtraction below a valid index: GL_S gives 0 and GL_Q gives 3.
  if (!IsInRange(coord, GL_S, GL_Q)) return Refuse(GL_INVALID_ENUM, nullptr);
  return &ctx.texture.ActiveState().texGen[coord - GL_S];
}

// Reads four values whatever the caller holds, so the array must be that long.
template <class T>
Vec4 PlaneOf(const T* v) {
  return {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]), static_cast<float>(v[3])};
}

template <class T>
void TexGen(GLenum coord, GLenum pname, const T* values) {
  GLContext& ctx = CurrentContext();
  TexGenRecord* generation = ActiveGeneration(ctx, coord);
  if (!generation) return;
  switch (pname) {
    case GL_TEXTURE_GEN_MODE: {
      // Going through double lets one expression serve all the parameter types, and a double holds
      // every GLint exactly.
      const GLenum mode = TruncToInt(static_cast<double>(values[0]));
      // Sphere mapping yields only two coordinates, so asking for it on GL_R or GL_Q is
      // GL_INVALID_ENUM.
      const bool sphere = mode == GL_SPHERE_MAP && (coord == GL_S || coord == GL_T);
      if (mode != GL_EYE_LINEAR && mode != GL_OBJECT_LINEAR && !sphere) return StateSetError(GL_INVALID_ENUM);
      generation->mode = mode;
      // Only the mode marks the unit's generation dirty. A new plane goes straight to the marking
      // of the arrays below.
      MarkDirty(ctx, DirtyTexGen(ctx.texture.activeUnit));
      break;
    }
    case GL_OBJECT_PLANE: generation->objectPlane = PlaneOf(values); break;
    // The plane is transformed by the modelview inverse of this moment and stored that way. Later
    // changes of the modelview matrix do not touch it, and setting the same plane under another
    // matrix stores a different one.
    case GL_EYE_PLANE: generation->eyePlane = XformPoint(XformModelviewInverse(ctx), PlaneOf(values)); break;
    default: return StateSetError(GL_INVALID_ENUM);
  }
  // Each accepted name arrives here, even if its value did not change. The error paths have
  // returned by then.
  ArrMarkAllDirty(ctx);
}

template <class T>
void TexGenScalar(GLenum coord, GLenum pname, T value) {
  // Planes need four values, so the scalar forms take only the mode.
  if (pname != GL_TEXTURE_GEN_MODE) return StateSetError(GL_INVALID_ENUM);
  // The other three elements become zero, which gives TexGen an array as long as any name could
  // read.
  const T values[4] = {value};
  TexGen(coord, pname, values);
}

template <class Out>
void GetTexGen(GLenum coord, GLenum pname, Out* out) {
  const TexGenRecord* generation = ActiveGeneration(CurrentContext(), coord);
  if (!generation) return;
  switch (pname) {
    case GL_TEXTURE_GEN_MODE: *out = QueryInteger<Out>(generation->mode); break;
    case GL_OBJECT_PLANE: QueryPlain(generation->objectPlane, 4, out); break;
    // Returns the plane as it was stored, after the modelview inverse was applied, so it can
    // differ from what the application passed in.
    case GL_EYE_PLANE: QueryPlain(generation->eyePlane, 4, out); break;
    default: StateSetError(GL_INVALID_ENUM);
  }
}

}  // namespace

// Gives the number of values that a name takes, or -1 for a name that glTexGen does not know.
int ParamCountTexGen(GLenum pname) {
  if (pname == GL_TEXTURE_GEN_MODE) return 1;
  return pname == GL_OBJECT_PLANE || pname == GL_EYE_PLANE ? 4 : -1;
}

void GLAPIENTRY glTexGend(GLenum coord, GLenum pname, GLdouble value) { TexGenScalar(coord, pname, value); }
void GLAPIENTRY glTexGenf(GLenum coord, GLenum pname, GLfloat value) { TexGenScalar(coord, pname, value); }
void GLAPIENTRY glTexGeni(GLenum coord, GLenum pname, GLint value) { TexGenScalar(coord, pname, value); }
void GLAPIENTRY glTexGendv(GLenum coord, GLenum pname, const GLdouble* values) { TexGen(coord, pname, values); }
void GLAPIENTRY glTexGenfv(GLenum coord, GLenum pname, const GLfloat* values) { TexGen(coord, pname, values); }
void GLAPIENTRY glTexGeniv(GLenum coord, GLenum pname, const GLint* values) { TexGen(coord, pname, values); }
void GLAPIENTRY glGetTexGendv(GLenum coord, GLenum pname, GLdouble* out) { GetTexGen(coord, pname, out); }
void GLAPIENTRY glGetTexGenfv(GLenum coord, GLenum pname, GLfloat* out) { GetTexGen(coord, pname, out); }
void GLAPIENTRY glGetTexGeniv(GLenum coord, GLenum pname, GLint* out) { GetTexGen(coord, pname, out); }

}  // namespace qm
