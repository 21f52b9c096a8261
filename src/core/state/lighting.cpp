// glLight, glLightModel, glMaterial and glColorMaterial.
#include "core/state/lighting.h"

#include <type_traits>

#include "base/rounding.h"
#include "core/command.h"
#include "geom/light/color_convert.h"
#include "geom/light/light.h"
#include "geom/light/material.h"
#include "geom/vertex/components.h"
#include "geom/xform/matrix_stack.h"

namespace qm {
namespace {

constexpr float kMaxExponent = 128;  // Of spots and of shininess.
constexpr float kMaxSpotCutoff = 90;

Color ScaledColor(const GLfloat* values) { return ColorScaleToBuffer(ColorFromFloats(values)); }
Color ScaledColor(const GLint* values) { return ColorIntToBuffer(values); }

// A NaN fails both comparisons and so is out of range.
constexpr bool IsExponent(float value) { return value >= 0 && value <= kMaxExponent; }

// glMaterial takes these two names, but display lists do not.
constexpr bool IsIndexAdjustment(GLenum pname) { return pname == GL_INDEX_SHIFT || pname == GL_INDEX_OFFSET; }

// The direction is transformed as the plane through the light's position to which it is normal.
Vec3 SpotDirectionToEye(GLContext& ctx, const Vec3& direction, const Vec4& position) {
  // Solves the plane equation for its fourth coefficient. Direction (0, 0, -1) and position (1, 2,
  // 3, 1) give 3, the plane -z + 3 = 0, which holds the point. A light at infinity has w = 0; it
  // gets 0 in place of a division by zero.
  const float distance = position.w != 0 ? -Dot(direction, position.xyz()) / position.w : 0;
  return XformPoint(XformModelviewInverse(ctx), {direction.x, direction.y, direction.z, distance}).xyz();
}

// False for a value out of range.
[[nodiscard]] bool StoreLightScalar(LightParams& light, GLenum pname, float value) {
  // Writes the field only if the value is valid, and hands the verdict on, so a refused value
  // leaves the light untouched.
  const auto store = [=](float& field, bool valid) {
    if (valid) field = value;
    return valid;
  };
  switch (pname) {
    case GL_SPOT_EXPONENT: return store(light.spotExponent, IsExponent(value));
    case GL_SPOT_CUTOFF:
      // The cutoff has one permitted value besides the range 0 to 90: the constant that stands for
      // no cutoff.
      return store(light.spotCutoff, value == kNoSpotCutoff || (value >= 0 && value <= kMaxSpotCutoff));
    case GL_CONSTANT_ATTENUATION: return store(light.constantAtten, value >= 0);
    case GL_LINEAR_ATTENUATION: return store(light.linearAtten, value >= 0);
    // Reached for GL_QUADRATIC_ATTENUATION alone, since SetLight has refused unknown names and
    // handles the vector parameters itself.
    default: return store(light.quadraticAtten, value >= 0);
  }
}

// Shared by the float and integer forms; the overloads of ScaledColor pick the colour conversion
// by the type of the pointer.
template <class T>
void SetLight(GLenum name, GLenum pname, const T* params) {
  GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  // The subtraction is unsigned, so a name below GL_LIGHT0 wraps to a huge number and fails the
  // same test as one that is too high. This has to precede the indexing below.
  if (name - GL_LIGHT0 >= kMaxLights || ParamCountLight(pname) < 0) return StateSetError(GL_INVALID_ENUM);
  LightParams& light = ctx.lighting.lights[name - GL_LIGHT0];
  switch (pname) {
    case GL_AMBIENT: light.ambient = ScaledColor(params); break;
    case GL_DIFFUSE: light.diffuse = ScaledColor(params); break;
    case GL_SPECULAR: light.specular = ScaledColor(params); break;
    case GL_POSITION:
      light.position = ToVec4<4>(params);
      // The eye position is fixed with the modelview matrix of this moment; a later matrix change
      // does not move the light. The untransformed position is kept too, because the spot
      // direction needs it.
      light.eyePosition = XformPoint(ctx.matrices.modelview.Top().matrix, light.position);
      break;
    case GL_SPOT_DIRECTION:
      // Uses the position stored last, so the direction is not worked out again when GL_POSITION
      // is set afterwards.
      light.spotDirection = SpotDirectionToEye(ctx, ToVec4<3>(params).xyz(), light.position);
      break;
    default:
      if (!StoreLightScalar(light, pname, static_cast<float>(params[0]))) return StateSetError(GL_INVALID_VALUE);
  }
  MarkDirty(ctx, Dirty::kLighting);
}

template <class T>
void SetLightModel(GLenum pname, const T* params) {
  GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  LightModel& model = ctx.lighting.model;
  const auto flag = [=] { return params[0] < 0 || params[0] > 0; };  // A NaN is false.
  switch (pname) {
    case GL_LIGHT_MODEL_AMBIENT: model.ambient = ScaledColor(params); break;
    case GL_LIGHT_MODEL_LOCAL_VIEWER: model.localViewer = flag(); break;
    case GL_LIGHT_MODEL_TWO_SIDE: model.twoSided = flag(); break;
    case GL_LIGHT_MODEL_COLOR_CONTROL_EXT: {
      // Both accepted enumerants are small enough for a float to hold exactly, so the value
      // survives the float forms and the conversion back.
      const auto control = static_cast<GLenum>(TruncToInt(static_cast<double>(params[0])));
      if (control != GL_SINGLE_COLOR_EXT && control != GL_SEPARATE_SPECULAR_COLOR_EXT)
        return StateSetError(GL_INVALID_ENUM);
      model.colorControl = control;
      break;
    }
    default: return StateSetError(GL_INVALID_ENUM);
  }
  MarkDirty(ctx, Dirty::kLighting);
}

// Has no check for glBegin, since materials may change between vertices. The integer form converts
// its values and calls the float form, which does the storing.
template <class T>
void SetMaterial(GLenum face, GLenum pname, const T* params) {
  // Only shininess has a range to check, so params is not read for other names until the name has
  // been accepted.
  const float shininess = pname == GL_SHININESS ? static_cast<float>(params[0]) : 0;
  if (const GLenum error = MaterialCheckArgs(face, pname, shininess)) return StateSetError(error);
  if constexpr (std::is_same_v<T, GLint>) {
    GLfloat values[4];
    MaterialIntToFloat(pname, params, values);
    SetMaterial(face, pname, values);
  } else {
    GLContext& ctx = CurrentContext();
    // Comes before the store, so that vertices already queued are dealt with while the old
    // material is still in place.
    LightQueuedVertices(ctx);
    // The record of a face that is not named stays as constructed, and is still passed to the
    // update below.
    MaterialChanges front, back;
    if (face != GL_BACK) front = MaterialStore(ctx.lighting.materials[kFrontMaterial], pname, params);
    if (face != GL_FRONT) back = MaterialStore(ctx.lighting.materials[kBackMaterial], pname, params);
    LightMaterialUpdate(ctx, front, back);
    ctx.procs.colorChanged(ctx);  // What follows the current colour goes on following it.
  }
}

}  // namespace

int ParamCountLight(GLenum pname) {
  // The enumerants run from ambient through diffuse and specular to position. The spot direction
  // comes next, and the single-valued parameters follow it without a gap.
  if (IsInRange(pname, GL_AMBIENT, GL_POSITION)) return 4;
  if (pname == GL_SPOT_DIRECTION) return 3;
  return IsInRange(pname, GL_SPOT_EXPONENT, GL_QUADRATIC_ATTENUATION) ? 1 : -1;
}

int ParamCountLightModel(GLenum pname) {
  switch (pname) {
    case GL_LIGHT_MODEL_AMBIENT: return 4;
    case GL_LIGHT_MODEL_LOCAL_VIEWER:
    case GL_LIGHT_MODEL_TWO_SIDE:
    case GL_LIGHT_MODEL_COLOR_CONTROL_EXT: return 1;
    default: return -1;
  }
}

// The count doubles as a test elsewhere: exactly the colour parameters carry four values, and both
// glColorMaterial and MaterialIntToFloat rely on that. A new name with four values would be taken
// for a colour there.
int ParamCountMaterial(GLenum pname) {
  switch (pname) {
    case GL_AMBIENT:
    case GL_DIFFUSE:
    case GL_SPECULAR:
    case GL_EMISSION:
    case GL_AMBIENT_AND_DIFFUSE: return 4;
    case GL_COLOR_INDEXES: return 3;
    case GL_SHININESS: return 1;
    default: return -1;
  }
}

GLenum MaterialCheckArgs(GLenum face, GLenum pname, GLfloat firstValue) {
  // The index adjustments have no count and are let through by name. An invalid face or name is
  // reported ahead of a bad shininess.
  if (!IsFace(face) || (ParamCountMaterial(pname) < 0 && !IsIndexAdjustment(pname))) return GL_INVALID_ENUM;
  return pname == GL_SHININESS && !IsExponent(firstValue) ? GL_INVALID_VALUE : GL_NO_ERROR;
}

void MaterialIntToFloat(GLenum pname, const GLint* values, GLfloat* out) {
  // The adjustments would otherwise count as -1, and the loop would write nothing.
  const int count = IsIndexAdjustment(pname) ? 1 : ParamCountMaterial(pname);
  const bool isColor = count == 4;
  // Only colours are normalized; colour indexes, shininess and the adjustments keep their numeric
  // value, so a shininess of 64 becomes 64.0.
  for (int i = 0; i < count; ++i) out[i] = isColor ? Normalized(values[i]) : static_cast<float>(values[i]);
}

void GLAPIENTRY glLightfv(GLenum light, GLenum pname, const GLfloat* params) { SetLight(light, pname, params); }
void GLAPIENTRY glLightiv(GLenum light, GLenum pname, const GLint* params) { SetLight(light, pname, params); }

void GLAPIENTRY glLightf(GLenum light, GLenum pname, GLfloat param) {
  // The count must be 1 because the callee reads through the address of a single float; a colour
  // name would make it read three more.
  ParamCountLight(pname) == 1 ? glLightfv(light, pname, &param) : StateSetError(GL_INVALID_ENUM);
}

void GLAPIENTRY glLighti(GLenum light, GLenum pname, GLint param) { glLightf(light, pname, static_cast<float>(param)); }

void GLAPIENTRY glLightModelfv(GLenum pname, const GLfloat* params) { SetLightModel(pname, params); }
void GLAPIENTRY glLightModeliv(GLenum pname, const GLint* params) { SetLightModel(pname, params); }

void GLAPIENTRY glLightModelf(GLenum pname, GLfloat param) {
  // As in glLightf, only names with one value may go on to the vector form.
  ParamCountLightModel(pname) == 1 ? glLightModelfv(pname, &param) : StateSetError(GL_INVALID_ENUM);
}

void GLAPIENTRY glLightModeli(GLenum pname, GLint param) { glLightModelf(pname, static_cast<float>(param)); }

void GLAPIENTRY glMaterialfv(GLenum face, GLenum pname, const GLfloat* params) { SetMaterial(face, pname, params); }
void GLAPIENTRY glMaterialiv(GLenum face, GLenum pname, const GLint* params) { SetMaterial(face, pname, params); }

void GLAPIENTRY glMaterialf(GLenum face, GLenum pname, GLfloat param) {
  pname == GL_SHININESS ? glMaterialfv(face, pname, &param) : StateSetError(GL_INVALID_ENUM);
}

void GLAPIENTRY glMateriali(GLenum face, GLenum pname, GLint param) {
  // Restricts the name to those with one value, as only one float is passed on.
  if (pname != GL_SHININESS && !IsIndexAdjustment(pname)) return StateSetError(GL_INVALID_ENUM);
  const GLfloat value = static_cast<float>(param);
  glMaterialfv(face, pname, &value);
}

void GLAPIENTRY glColorMaterial(GLenum face, GLenum mode) {
  GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  // A count of 4 admits the four colours and GL_AMBIENT_AND_DIFFUSE, and keeps out shininess and
  // the colour indexes.
  if (!IsFace(face) || ParamCountMaterial(mode) != 4) return StateSetError(GL_INVALID_ENUM);
  ctx.lighting.colorMaterialFace = face;
  ctx.lighting.colorMaterialMode = mode;
  // Runs once face and mode are stored, as it receives nothing but the context. The call after it
  // applies the current colour under the new setting.
  LightChooseColorMaterialProc(ctx);
  ctx.procs.colorChanged(ctx);
  MarkDirty(ctx, Dirty::kLighting);
}

}  // namespace qm
