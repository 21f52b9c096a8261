// The texture environment of the active unit: glTexEnv and glGetTexEnv.
#include "core/command.h"
#include "core/query/convert.h"
#include "core/texture/command_support.h"
#include "core/texture/texture.h"

namespace qm {
namespace {

// These are the modes of the whole environment. The functions of the combiner are a separate set,
// checked by IsFunction.
bool IsMode(GLenum value) {
  return value == GL_MODULATE || value == GL_DECAL || value == GL_BLEND || value == GL_REPLACE || value == GL_ADD ||
         value == GL_COMBINE_ARB;
}

bool IsFunction(GLenum value) {
  return value == GL_REPLACE || value == GL_MODULATE || value == GL_ADD || value == GL_ADD_SIGNED_ARB ||
         value == GL_INTERPOLATE_ARB;
}

// The range from GL_CONSTANT_ARB to GL_PREVIOUS_ARB also takes in GL_PRIMARY_COLOR_ARB, which lies
// between them.
bool IsSource(GLenum value) { return value == GL_TEXTURE || IsInRange(value, GL_CONSTANT_ARB, GL_PREVIOUS_ARB); }
// Four consecutive enumerants pass here: source colour, source alpha and the complement of each.
// The alpha combiner accepts only the last two.
bool IsColorOperand(GLenum value) { return IsInRange(value, GL_SRC_COLOR, GL_ONE_MINUS_SRC_ALPHA); }
bool IsAlphaOperand(GLenum value) { return IsInRange(value, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA); }
// The third operand has just this one legal value, which is why FindChoice lists it apart from the
// first two.
bool IsFactorOperand(GLenum value) { return value == GL_SRC_ALPHA; }
bool IsScale(GLenum value) { return value == 1 || value == 2 || value == 4; }

// A parameter whose value is one of a few integers.
struct Choice {
  // Points into the record given to FindChoice, so it must not outlive that record.
  uint32_t* field;  // null for any other name
  bool (*accepts)(GLenum value);
  // The default also serves unknown names, so a caller can report this error without asking
  // whether the name or the value was at fault.
  GLenum error = GL_INVALID_ENUM;
};

// Setting, querying and counting all go through this one switch, so a name added here is known to
// all three. The sources and operands are indexed by their distance from the first enumerant:
// GL_SOURCE2_RGB_ARB gives source[2].
Choice FindChoice(TexEnvRecord& env, GLenum pname) {
  switch (pname) {
    case GL_TEXTURE_ENV_MODE: return {&env.mode, IsMode};
    case GL_COMBINE_RGB_ARB: return {&env.rgb.function, IsFunction};
    case GL_COMBINE_ALPHA_ARB: return {&env.alpha.function, IsFunction};
    case GL_SOURCE0_RGB_ARB:
    case GL_SOURCE1_RGB_ARB:
    case GL_SOURCE2_RGB_ARB: return {&env.rgb.source[pname - GL_SOURCE0_RGB_ARB], IsSource};
    case GL_SOURCE0_ALPHA_ARB:
    case GL_SOURCE1_ALPHA_ARB:
    case GL_SOURCE2_ALPHA_ARB: return {&env.alpha.source[pname - GL_SOURCE0_ALPHA_ARB], IsSource};
    case GL_OPERAND0_RGB_ARB:
    case GL_OPERAND1_RGB_ARB: return {&env.rgb.operand[pname - GL_OPERAND0_RGB_ARB], IsColorOperand};
    case GL_OPERAND0_ALPHA_ARB:
    case GL_OPERAND1_ALPHA_ARB: return {&env.alpha.operand[pname - GL_OPERAND0_ALPHA_ARB], IsAlphaOperand};
    case GL_OPERAND2_RGB_ARB: return {&env.rgb.operand[2], IsFactorOperand};
    case GL_OPERAND2_ALPHA_ARB: return {&env.alpha.operand[2], IsFactorOperand};
    case GL_RGB_SCALE_ARB: return {&env.rgb.scale, IsScale, GL_INVALID_VALUE};
    case GL_ALPHA_SCALE: return {&env.alpha.scale, IsScale, GL_INVALID_VALUE};
    default: return {};
  }
}

// Both targets take every name. Null after an error.
TexEnvRecord* ActiveEnvironment(GLContext& ctx, GLenum target) {
  // Callers must stop on null without recording anything more, since the error has been recorded
  // here.
  if (InsideBeginEnd(ctx)) return Refuse(GL_INVALID_OPERATION, nullptr);
  if (target != GL_TEXTURE_ENV && target != GL_TEXTURE_FILTER_CONTROL_EXT) return Refuse(GL_INVALID_ENUM, nullptr);
  return &ctx.texture.ActiveState().env;
}

// The colour and the bias take any number and are stored directly, while every other name has to
// pass its Choice. Errors return before the unit is marked dirty, so a refused call changes
// nothing.
template <class T>
void TexEnv(GLenum target, GLenum pname, const T* values) {
  GLContext& ctx = CurrentContext();
  TexEnvRecord* env = ActiveEnvironment(ctx, target);
  if (!env) return;
  if (pname == GL_TEXTURE_ENV_COLOR) {
    env->color = ParamAsColor(values);
  } else if (pname == GL_TEXTURE_LOD_BIAS_EXT) {
    env->lodBias = static_cast<float>(values[0]);
  } else {
    const Choice choice = FindChoice(*env, pname);
    // The field is tested first because accepts is null too when the name is unknown. A float is
    // rounded before it is judged, so a scale of 1.9 is taken as 2, while a scale of 3 gives
    // GL_INVALID_VALUE.
    if (!choice.field || !choice.accepts(ParamAsEnum(values[0]))) return StateSetError(choice.error);
    *choice.field = ParamAsEnum(values[0]);
  }
  MarkDirty(ctx, DirtyTextureUnit(ctx.texture.activeUnit));
}

template <class T>
void TexEnvScalar(GLenum target, GLenum pname, T value) {
  // The colour needs four values and a scalar supplies one, so it is refused here before TexEnv
  // could read past the value. Unknown names count as -1 and fail the same way.
  if (ParamCountTexEnv(pname) != 1) return StateSetError(GL_INVALID_ENUM);
  TexEnv(target, pname, &value);
}

template <class Out>
void GetTexEnv(GLenum target, GLenum pname, Out* out) {
  TexEnvRecord* env = ActiveEnvironment(CurrentContext(), target);
  if (!env) return;
  if (pname == GL_TEXTURE_ENV_COLOR) {
    // The colour goes through the normalized conversion, unlike the bias and the integer choices,
    // which keep their numeric value.
    QueryNormalized(env->color, 4, out);
  } else if (pname == GL_TEXTURE_LOD_BIAS_EXT) {
    // An integer query drops the fraction of the bias, so 1.75 comes back as 1.
    if constexpr (std::is_integral_v<Out>) {
      *out = TruncToInt(env->lodBias);
    } else {
      *out = env->lodBias;
    }
  } else if (const uint32_t* field = FindChoice(*env, pname).field) {
    *out = QueryInteger<Out>(*field);
  } else {
    StateSetError(GL_INVALID_ENUM);
  }
}

}  // namespace

int ParamCountTexEnv(GLenum pname) {
  if (pname == GL_TEXTURE_ENV_COLOR) return 4;
  // FindChoice needs a record to point into, but only whether the field is null matters here. The
  // contents of this one are never read.
  TexEnvRecord any;
  return pname == GL_TEXTURE_LOD_BIAS_EXT || FindChoice(any, pname).field ? 1 : -1;
}

void GLAPIENTRY glTexEnvf(GLenum target, GLenum pname, GLfloat value) { TexEnvScalar(target, pname, value); }
void GLAPIENTRY glTexEnvi(GLenum target, GLenum pname, GLint value) { TexEnvScalar(target, pname, value); }
void GLAPIENTRY glTexEnvfv(GLenum target, GLenum pname, const GLfloat* values) { TexEnv(target, pname, values); }
void GLAPIENTRY glTexEnviv(GLenum target, GLenum pname, const GLint* values) { TexEnv(target, pname, values); }
void GLAPIENTRY glGetTexEnvfv(GLenum target, GLenum pname, GLfloat* out) { GetTexEnv(target, pname, out); }
void GLAPIENTRY glGetTexEnviv(GLenum target, GLenum pname, GLint* out) { GetTexEnv(target, pname, out); }

}  // namespace qm
