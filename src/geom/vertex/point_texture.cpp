/*
 * Draws a soft-edged white disc at each mipmap size and keeps the result in a texture object under
 * a fixed name, so later binds find the images already there. glBegin asks for the binding when
 * attenuated points start a new primitive class, before it validates and before it counts as
 * inside a primitive. The work goes through ordinary GL commands.
 */
#include "geom/vertex/point_texture.h"

#include <array>
#include <cmath>

#include "base/rounding.h"
#include "base/scoped_value.h"
#include "core/command.h"
#include "core/texture/tex_obj.h"
#include "core/texture/texture.h"

namespace qm {
namespace {

constexpr GLuint kCoverageTextureName = 0x02B83F8B;
constexpr int kCoverageSize = 16;
constexpr uint32_t kClearWhite = 0x00FFFFFF;

uint32_t CoverageTexel(float distanceOutside) {
  if (distanceOutside >= 1) return 0;
  const float coverage = distanceOutside < 0 ? 1 : 1 - distanceOutside;
  return static_cast<uint32_t>(TruncToInt(coverage * 255)) << 24 | kClearWhite;
}

void LoadCoverageLevels(GLContext& ctx) {
  // The application's row length and skips would take the upload outside the work buffer.
  const ScopedValue unpack(ctx.pixel.store.unpackModes, {});
  std::array<uint32_t, kCoverageSize * kCoverageSize> texels;
  // Runs through sizes 16, 8, 4, 2 and 1; each smaller level reuses the start of the same array.
  for (int level = 0, size = kCoverageSize; size >= 1; ++level, size /= 2) {
    PrimBuildPointCoverageTexture(texels.data(), size);
    glTexImage2D(GL_TEXTURE_2D, level, 4, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
  }
}

}  // namespace

void PrimBuildPointCoverageTexture(uint32_t* texels, int size) {
  const float centre = static_cast<float>(size) * 0.5f;
  // At size 16 the centre is 8 and the radius 6.4, which leaves a clear margin for the ramp.
  const float radius = ToSingle(static_cast<float>(size) * 0.4f);
  for (int row = 0; row < size; ++row) {
    for (int column = 0; column < size; ++column) {
      const double dx = column - centre, dy = row - centre;
      *texels++ = CoverageTexel(ToSingle(static_cast<float>(std::sqrt(dx * dx + dy * dy) - radius)));
    }
  }
}

void PrimBindPointCoverageTexture(GLContext& ctx) {
  TexObjBind(ctx, ctx.texture.activeUnit, TexTarget::k2D, kCoverageTextureName);
  const TexObj& bound = *TexBoundObject(ctx, GL_TEXTURE_2D);
  if (bound.params.name != kCoverageTextureName) return;  // there was no memory for the object
  if (!bound.levels[0].HasImage()) LoadCoverageLevels(ctx);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glEnable(GL_TEXTURE_2D);
}

}  // namespace qm
