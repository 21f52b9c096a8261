// What the files of the texture commands share.
#pragma once

#include <cstdint>
#include <type_traits>

#include "base/conversions.h"
#include "base/rounding.h"
#include "core/command.h"
#include "core/texture/tex_obj.h"
#include "geom/light/color_convert.h"

namespace qm {

// The object whose colour table a unit applies to a colour-index texture; null when that table is undefined.
TexObj* TexPaletteObject(const GLContext& ctx, uint32_t unit, TexObj& texture);

// Gives parameters, set through `unit`, to an object and to every unit of this context that has it bound.
void TexObjSetParams(GLContext& ctx, uint32_t unit, TexObj& texture, const TexParamBlock& params);

// Outside glBegin and glEnd, brings the read buffer and the pixel transfer up to date.
void ValidateForFramebufferRead(GLContext& ctx);

constexpr bool IsLevelNumber(GLint level) { return level >= 0 && level < kMaxTextureLevels; }

constexpr bool IsPowerOfTwoOrZero(int64_t value) { return value >= 0 && (value & (value - 1)) == 0; }

// Records the error, if it is one, and says so.
inline bool Failed(GLenum error) { return error != GL_NO_ERROR && Refuse(error, true); }

// The value of a parameter that is an enumerant or a count.
inline GLenum ParamAsEnum(GLint value) { return value; }
inline GLenum ParamAsEnum(GLfloat value) { return RoundToInt(value); }

// The value of a parameter that runs from 0 to 1, which the positive integers span.
template <class T>
float ParamAsFraction(T value) {
  return Clamp(static_cast<float>(value) * (std::is_integral_v<T> ? kOneOver2To31 : 1.0f), 0.0f, 1.0f);
}

inline Color ParamAsColor(const GLfloat* values) { return ColorClamp01(ColorFromFloats(values)); }
inline Color ParamAsColor(const GLint* values) { return ColorIntToClamped01(values); }

}  // namespace qm
