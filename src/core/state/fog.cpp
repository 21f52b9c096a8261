/*
 * Checks and stores the glFog parameters and marks the fog state dirty. The four entry points meet
 * in one template; the scalar forms first check that the name carries a single value, so that no
 * read goes past the lone argument. An unchanged density, start, end, mode or coordinate source
 * returns early, and a refused value leaves the state as it was.
 */
#include "core/state/fog.h"

#include "base/rounding.h"
#include "core/command.h"
#include "geom/light/color_convert.h"

namespace qm {
namespace {

GLint WholePart(GLint value) { return value; }
GLint WholePart(GLfloat value) { return TruncToInt(value); }

Color ScaledColor(const GLint* values) { return ColorIntToBufferClamp(values); }
Color ScaledColor(const GLfloat* values) { return ColorScaleClampToBuffer(ColorFromFloats(values)); }

template <class T>
void Fog(GLenum pname, const T* params) {
  GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  if (ParamCountFog(pname) < 0) return StateSetError(GL_INVALID_ENUM);
  FogState& fog = ctx.fog;
  const float number = ToSingle(static_cast<float>(params[0]));
  const GLuint whole = WholePart(params[0]);
  switch (pname) {
    case GL_FOG_INDEX:
      // Keeps the low colorBits bits of the whole part: with 8 bits, 300 becomes 44 and -1 becomes
      // 255. The 64-bit one keeps the shift defined when colorBits is 32.
      fog.index = static_cast<float>(static_cast<GLint>(whole & ((uint64_t{1} << ctx.visual.colorBits) - 1)));
      break;
    case GL_FOG_DENSITY:
      if (number == fog.density) return;
      // Written as a negated comparison so that a NaN is refused along with the negative values.
      if (!(number >= 0)) return StateSetError(GL_INVALID_VALUE);
      fog.density = number;
      break;
    case GL_FOG_START:
      if (std::exchange(fog.start, number) == number) return;
      break;
    case GL_FOG_END:
      if (std::exchange(fog.end, number) == number) return;
      break;
    case GL_FOG_MODE:
      if (whole != GL_EXP && whole != GL_EXP2 && whole != GL_LINEAR) return StateSetError(GL_INVALID_ENUM);
      if (std::exchange(fog.mode, whole) == whole) return;
      break;
    case GL_FOG_COORDINATE_SOURCE_EXT:
      if (whole != GL_FOG_COORDINATE_EXT && whole != GL_FRAGMENT_DEPTH_EXT) return StateSetError(GL_INVALID_ENUM);
      if (std::exchange(fog.coordinateSource, whole) == whole) return;
      break;
    default:
      fog.color = ScaledColor(params);
      for (unsigned i = 0; i < 3; ++i)
        fog.colorBytes[i] = TruncToInt(ToSingle(fog.color[i] * kInverseColorScale) * 255);
  }
  // Placed after the switch so that a change to GL_LINEAR picks up a start and end set under
  // another mode. 10 and 60 give 0.02.
  if (fog.mode == GL_LINEAR) fog.scale = fog.start == fog.end ? 0 : 1 / (fog.end - fog.start);
  MarkDirty(ctx, Dirty::kFog);
}

template <class T>
void FogScalar(GLenum pname, T param) {
  if (ParamCountFog(pname) != 1) return StateSetError(GL_INVALID_ENUM);
  Fog(pname, &param);
}

}  // namespace

int ParamCountFog(GLenum pname) {
  if (pname == GL_FOG_COLOR) return 4;
  return IsInRange(pname, GL_FOG_INDEX, GL_FOG_MODE) || pname == GL_FOG_COORDINATE_SOURCE_EXT ? 1 : -1;
}

void GLAPIENTRY glFogf(GLenum pname, GLfloat param) { FogScalar(pname, param); }
void GLAPIENTRY glFogi(GLenum pname, GLint param) { FogScalar(pname, param); }
void GLAPIENTRY glFogfv(GLenum pname, const GLfloat* params) { Fog(pname, params); }
void GLAPIENTRY glFogiv(GLenum pname, const GLint* params) { Fog(pname, params); }

}  // namespace qm
