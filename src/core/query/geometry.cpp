// The queries of lights, materials, clip planes and evaluator maps.
#include "core/command.h"
#include "core/query/convert.h"
#include "geom/eval/eval_map.h"
#include "geom/light/color_convert.h"

namespace qm {
namespace {

void QueryScaled(const Color& scaled, GLfloat* out) { ColorBufferToFloat(out, scaled); }
void QueryScaled(const Color& scaled, GLint* out) { ColorBufferToInt(out, scaled); }

template <class Out, class... Floats>
void QueryPlains(Out* out, Floats... values) {
  ((*out++ = QueryPlain<Out>(values)), ...);
}

template <class Out>
void GetLight(GLenum name, GLenum pname, Out* out) {
  const GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  if (name - GL_LIGHT0 >= kMaxLights) return StateSetError(GL_INVALID_ENUM);
  const LightParams& light = ctx.lighting.lights[name - GL_LIGHT0];
  switch (pname) {
    case GL_AMBIENT: return QueryScaled(light.ambient, out);
    case GL_DIFFUSE: return QueryScaled(light.diffuse, out);
    case GL_SPECULAR: return QueryScaled(light.specular, out);
    case GL_POSITION: return QueryPlain(light.eyePosition, 4, out);
    case GL_SPOT_DIRECTION:
      return QueryPlains(out, light.spotDirection.x, light.spotDirection.y, light.spotDirection.z);
    case GL_SPOT_EXPONENT: return QueryPlains(out, light.spotExponent);
    case GL_SPOT_CUTOFF: return QueryPlains(out, light.spotCutoff);
    case GL_CONSTANT_ATTENUATION: return QueryPlains(out, light.constantAtten);
    case GL_LINEAR_ATTENUATION: return QueryPlains(out, light.linearAtten);
    case GL_QUADRATIC_ATTENUATION: return QueryPlains(out, light.quadraticAtten);
    default: return StateSetError(GL_INVALID_ENUM);
  }
}

template <class Out>
void GetMaterial(GLenum face, GLenum pname, Out* out) {
  const GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  if (face != GL_FRONT && face != GL_BACK) return StateSetError(GL_INVALID_ENUM);
  const MaterialParams& material = ctx.lighting.materials[face == GL_FRONT ? kFrontMaterial : kBackMaterial];
  switch (pname) {
    case GL_AMBIENT: return QueryNormalized(material.ambient, 4, out);
    case GL_DIFFUSE: return QueryNormalized(material.diffuse, 4, out);
    case GL_SPECULAR: return QueryNormalized(material.specular, 4, out);
    case GL_EMISSION: return QueryScaled(material.emission, out);
    case GL_SHININESS: return QueryPlains(out, material.shininess);
    case GL_COLOR_INDEXES:
      return QueryPlains(out, material.ambientIndex, material.diffuseIndex, material.specularIndex);
    case GL_INDEX_SHIFT: return QueryNormalized(&material.indexShift, 1, out);
    case GL_INDEX_OFFSET: return QueryNormalized(&material.indexOffset, 1, out);
    default: return StateSetError(GL_INVALID_ENUM);
  }
}

template <class Out>
void GetMap(GLenum target, GLenum query, Out* out) {
  GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  const EvalMap* surface = EvalFindMap2(ctx, target);
  const EvalMap* map = surface ? surface : EvalFindMap1(ctx, target);
  if (!map) return StateSetError(GL_INVALID_ENUM);
  switch (query) {
    case GL_COEFF: return QueryPlain(map->points, EvalMap2Size(map->components, map->u.order, map->v.order), out);
    case GL_ORDER:
      out[0] = QueryInteger<Out>(map->u.order);
      if (surface) out[1] = QueryInteger<Out>(map->v.order);
      return;
    case GL_DOMAIN:
      QueryPlains(out, map->u.from, map->u.to);
      if (surface) QueryPlains(out + 2, map->v.from, map->v.to);
      return;
    default: return StateSetError(GL_INVALID_ENUM);
  }
}

}  // namespace

void GLAPIENTRY glGetLightfv(GLenum light, GLenum pname, GLfloat* params) { GetLight(light, pname, params); }
void GLAPIENTRY glGetLightiv(GLenum light, GLenum pname, GLint* params) { GetLight(light, pname, params); }
void GLAPIENTRY glGetMaterialfv(GLenum face, GLenum pname, GLfloat* params) { GetMaterial(face, pname, params); }
void GLAPIENTRY glGetMaterialiv(GLenum face, GLenum pname, GLint* params) { GetMaterial(face, pname, params); }
void GLAPIENTRY glGetMapdv(GLenum target, GLenum query, GLdouble* v) { GetMap(target, query, v); }
void GLAPIENTRY glGetMapfv(GLenum target, GLenum query, GLfloat* v) { GetMap(target, query, v); }
void GLAPIENTRY glGetMapiv(GLenum target, GLenum query, GLint* v) { GetMap(target, query, v); }

void GLAPIENTRY glGetClipPlane(GLenum plane, GLdouble* equation) {
  const GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  if (plane - GL_CLIP_PLANE0 >= kMaxClipPlanes) return StateSetError(GL_INVALID_ENUM);
  QueryPlain(ctx.transform.clipPlanes[plane - GL_CLIP_PLANE0], 4, equation);
}

}  // namespace qm
