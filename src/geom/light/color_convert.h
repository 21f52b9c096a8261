// Conversions between the application's colours and the scaled ones that lighting, fog and texturing keep.
// Integer components reach full intensity at 2^31. Clamping takes a NaN to 0.
#pragma once

#include "api/gl_types.h"
#include "base/vector.h"

namespace qm {

Color ColorFromFloats(const GLfloat* values);
Color ColorFromInts(const GLint* values);

Color ColorScaleToBuffer(const Color& color);
Color ColorScaleClampToBuffer(const Color& color);
Color ColorClamp01(const Color& color);
Color ColorClampToBuffer(const Color& scaled);
inline Color ColorClampScaled(const Color& scaled) { return ColorClampToBuffer(scaled); }

Color ColorIntToBuffer(const GLint* values);
Color ColorIntToBufferClamp(const GLint* values);
Color ColorIntToClamped01(const GLint* values);

// For queries: write four values.
void ColorBufferToFloat(GLfloat* out, const Color& scaled);
void ColorBufferToInt(GLint* out, const Color& scaled);

}  // namespace qm
