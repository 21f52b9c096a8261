// The queries for a level's size, format and texels.
#include <optional>

#include "core/command.h"
#include "core/query/convert.h"
#include "core/texture/command_support.h"
#include "core/texture/texture.h"
#include "hw/texture/image_load.h"
#include "hw/texture/texel_format.h"
#include "soft/pixel/convert.h"
#include "soft/pixel/image.h"
#include "soft/pixel/pixel.h"

namespace qm {
namespace {

// The object that has the level; null after an error.
TexObj* QueriedTexture(GLContext& ctx, GLenum target, GLint level) {
  if (InsideBeginEnd(ctx)) return Refuse(GL_INVALID_OPERATION, nullptr);
  TexObj* texture = TexBoundObject(ctx, target);
  if (!texture) return Refuse(GL_INVALID_ENUM, nullptr);
  // The level is tested last, and a non-null result promises the callers that they may index
  // levels with it.
  return IsLevelNumber(level) ? texture : Refuse(GL_INVALID_VALUE, nullptr);
}

// The border rows of a 1D level exist only in its storage.
int32_t HiddenRows(const TexObj& texture, const TexLevel& level) { return texture.dimensions == 1 ? level.border : 0; }

// Nothing after an error.
std::optional<GLint> LevelParameter(const TexObj& texture, const TexLevel& level, GLenum pname) {
  // The system format is followed only if the level has an image. Without one, the component
  // queries report default sizes.
  const ComponentSizes sizes = level.HasImage() ? level.sysFormat->sizes : ComponentSizes{};
  switch (pname) {
    case GL_TEXTURE_WIDTH: return level.width;
    // A 1D level with a border of 1 is stored with 3 rows. Taking off the 2 hidden ones reports
    // the height of 1 that the application knows.
    case GL_TEXTURE_HEIGHT: return level.height - 2 * HiddenRows(texture, level);
    // A level without an image has no chosen format to report, so the requested one is given.
    case GL_TEXTURE_COMPONENTS: return level.HasImage() ? level.internalFormat : level.requestedFormat;
    case GL_TEXTURE_BORDER: return level.border;
    case GL_TEXTURE_RED_SIZE: return sizes.red;
    case GL_TEXTURE_GREEN_SIZE: return sizes.green;
    case GL_TEXTURE_BLUE_SIZE: return sizes.blue;
    case GL_TEXTURE_ALPHA_SIZE: return sizes.alpha;
    case GL_TEXTURE_LUMINANCE_SIZE: return sizes.luminance;
    case GL_TEXTURE_INTENSITY_SIZE: return sizes.intensity;
    case GL_TEXTURE_COMPRESSED_IMAGE_SIZE_ARB:
      if (!IsCompressed(level)) return Refuse(GL_INVALID_OPERATION, std::nullopt);
      // The size comes from the same function that delivers the blocks to
      // glGetCompressedTexImageARB, called here without a destination.
      return TexGetCompressedImage(level, nullptr);
    default: return Refuse(GL_INVALID_ENUM, std::nullopt);
  }
}

// Serves both the float and the integer query. After an error nothing is written to out. Proxies
// are not refused here, unlike in glGetTexImage, since asking for their sizes is what they are
// for.
template <class Out>
void GetTexLevelParameter(GLenum target, GLint level, GLenum pname, Out* out) {
  const TexObj* texture = QueriedTexture(CurrentContext(), target, level);
  if (!texture) return;
  if (const auto value = LevelParameter(*texture, texture->levels[level], pname)) *out = QueryInteger<Out>(*value);
}

}  // namespace

void GLAPIENTRY glGetTexLevelParameterfv(GLenum target, GLint level, GLenum pname, GLfloat* out) {
  GetTexLevelParameter(target, level, pname, out);
}

void GLAPIENTRY glGetTexLevelParameteriv(GLenum target, GLint level, GLenum pname, GLint* out) {
  GetTexLevelParameter(target, level, pname, out);
}

void GLAPIENTRY glGetTexImage(GLenum target, GLint levelNumber, GLenum format, GLenum type, void* pixels) {
  GLContext& ctx = CurrentContext();
  // QueriedTexture makes this test too, but it has to come before the proxy test so that
  // GL_INVALID_OPERATION wins inside glBegin and glEnd.
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  if (target == GL_PROXY_TEXTURE_1D || target == GL_PROXY_TEXTURE_2D) return StateSetError(GL_INVALID_ENUM);
  TexObj* texture = QueriedTexture(ctx, target, levelNumber);
  if (!texture) return;
  if (!PixIsColorFormat(format)) return StateSetError(GL_INVALID_ENUM);
  const TexLevel& level = texture->levels[levelNumber];
  // A bad type records an error, whereas a level without an image or a null pointer ends the
  // command silently.
  if (Failed(PixCheckType(format, type)) || !level.HasImage() || !pixels) return;

  PixRefreshTransfer(ctx);
  const int32_t hiddenRows = HiddenRows(*texture, level);
  PixelSpan span;
  // The span covers only the rows that the application knows of, and the read below skips the
  // hidden ones. For a 1D level with a border of 1, it takes one row starting at row 1. The
  // palette object goes along because colour-index texels mean nothing without it.
  PixInitPackSpan(ctx, span, level.width, level.height - 2 * hiddenRows, format, type, pixels);
  TexHwReadImage(ctx, span, {texture, TexPaletteObject(ctx, ctx.texture.activeUnit, *texture)}, level, hiddenRows);
}

// A result of 0 means that no blocks were delivered, and it gives the same error as a null
// pointer.
void GLAPIENTRY glGetCompressedTexImageARB(GLenum target, GLint level, void* data) {
  const TexObj* texture = QueriedTexture(CurrentContext(), target, level);
  if (!texture) return;
  if (!data || TexGetCompressedImage(texture->levels[level], data) == 0) StateSetError(GL_INVALID_OPERATION);
}

}  // namespace qm
