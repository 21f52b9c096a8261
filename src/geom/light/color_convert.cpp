/*
 * Builds the longer conversions out of short steps in a fixed order: integers are normalised
 * first, then scaled, and clamped last, so the bounds of a clamp fit the range that the value has
 * by then.
 */
#include "geom/light/color_convert.h"

#include "core/limits.h"
#include "core/query/convert.h"
#include "geom/vertex/components.h"

namespace qm {

Color ColorFromFloats(const GLfloat* values) { return {values[0], values[1], values[2], values[3]}; }

Color ColorFromInts(const GLint* values) {
  return {Normalized(values[0]), Normalized(values[1]), Normalized(values[2]), Normalized(values[3])};
}

Color ColorScaleToBuffer(const Color& color) { return color * kColorScale; }
Color ColorScaleClampToBuffer(const Color& color) { return ColorClampToBuffer(ColorScaleToBuffer(color)); }
Color ColorClamp01(const Color& color) { return Clamp(color, 0, 1); }
Color ColorClampToBuffer(const Color& scaled) { return Clamp(scaled, 0, kColorScale); }

Color ColorIntToBuffer(const GLint* values) { return ColorScaleToBuffer(ColorFromInts(values)); }
Color ColorIntToBufferClamp(const GLint* values) { return ColorScaleClampToBuffer(ColorFromInts(values)); }
Color ColorIntToClamped01(const GLint* values) { return ColorClamp01(ColorFromInts(values)); }

void ColorBufferToFloat(GLfloat* out, const Color& scaled) { QueryNormalized(scaled * kInverseColorScale, 4, out); }
void ColorBufferToInt(GLint* out, const Color& scaled) { QueryNormalized(scaled * kInverseColorScale, 4, out); }

}  // namespace qm
