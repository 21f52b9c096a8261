// The commands that fill a texture image from the frame buffer.
#include "core/command.h"
#include "core/texture/command_support.h"
#include "core/texture/image_checks.h"
#include "core/texture/texture.h"
#include "core/validate.h"
#include "hw/texture/compressed_formats.h"
#include "soft/pixel/convert.h"

namespace qm {
namespace {

struct WindowRect {
  GLint x, y;
  GLsizei width, height;
};

// Reads through a span over the frame buffer instead of client memory. Both callers validate the
// state first and pass a level that is allocated and a position that already counts the border.
void ReadIntoLevel(GLContext& ctx, WindowRect from, TexObj& texture, TexLevel& level, TexPosition at) {
  PixelSpan span;
  PixInitFramebufferSpan(ctx, span, from.x, from.y, from.width, from.height);
  TexHwLoadSubImage(ctx, span, texture, level, at);
}

// Shares its checks with glTexImage by treating the frame buffer as a client image of
// kFramebufferFormat. That format is no block format, so a negative level is refused and
// LevelShape always describes a single level.
void CopyTexImage(GLenum target, TexImageArgs image, GLint x, GLint y) {
  GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  image.internalFormat = WithoutDxt1Alpha(image.internalFormat);
  TexObj* texture = TexBoundObject(ctx, target);
  if (Failed(TexImageValidate(texture, image, kFramebufferFormat))) return;
  // The component counts 1 to 4 are old internal formats that glTexImage accepts but the copy
  // commands do not. A proxy has no texels to copy into.
  if (IsProxy(texture->target) || IsInRange(image.internalFormat, 1, 4)) return StateSetError(GL_INVALID_ENUM);
  if (Failed(TexImageCheckSize(image))) return;

  // Comes after the last check, so a refused command does not cause validation, and before the
  // span is set up for reading.
  ValidateForFramebufferRead(ctx);
  const bool allocated = TexHwAllocLevels(ctx, *texture, image.level, image.LevelShape());
  // Runs even when the allocation failed, since the level may have changed all the same.
  TexObjCheckComplete(*texture);
  if (allocated) {
    ReadIntoLevel(ctx, {x, y, image.width, image.height}, *texture, texture->levels[image.level], image.Position());
  }
  TexObjMarkUsers(ctx, *texture);
}

// The check covers a null object, a bad level and a region outside the level, so the level can be
// indexed after it. Neither size nor format changes, so completeness is not worked out again.
void CopyTexSubImage(GLenum target, const TexSubImageArgs& region, GLint x, GLint y) {
  GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  TexObj* texture = TexBoundObject(ctx, target);
  if (Failed(TexCopySubImageCheckRegion(texture, region))) return;

  ValidateForFramebufferRead(ctx);
  TexLevel& level = texture->levels[region.level];
  ReadIntoLevel(ctx, {x, y, region.width, region.height}, *texture, level, region.Position(level));
  TexObjMarkUsers(ctx, *texture);
}

}  // namespace

// Validates in full only if ValidateForCommand returns true.
void ValidateForFramebufferRead(GLContext& ctx) {
  if (ValidateForCommand(ctx)) ValidateAllState(ctx);
}

void GLAPIENTRY glCopyTexImage1D(GLenum target, GLint level, GLenum internalFormat, GLint x, GLint y, GLsizei width,
                                 GLint border) {
  CopyTexImage(target, {1, level, internalFormat, width, 1, border}, x, y);
}

void GLAPIENTRY glCopyTexImage2D(GLenum target, GLint level, GLenum internalFormat, GLint x, GLint y, GLsizei width,
                                 GLsizei height, GLint border) {
  CopyTexImage(target, {2, level, internalFormat, width, height, border}, x, y);
}

void GLAPIENTRY glCopyTexSubImage1D(GLenum target, GLint level, GLint xoffset, GLint x, GLint y, GLsizei width) {
  CopyTexSubImage(target, {1, level, xoffset, 0, width, 1}, x, y);
}

void GLAPIENTRY glCopyTexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLint x, GLint y,
                                    GLsizei width, GLsizei height) {
  CopyTexSubImage(target, {2, level, xoffset, yoffset, width, height}, x, y);
}

}  // namespace qm
