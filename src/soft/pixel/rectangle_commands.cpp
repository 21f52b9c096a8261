// glDrawPixels, glReadPixels and glCopyPixels: their checks and the render modes.
#include "core/command.h"
#include "geom/feedback/feedback.h"
#include "soft/pixel/image.h"
#include "soft/pixel/pixel.h"
#include "soft/pixel/rectangles.h"

namespace qm {
namespace {

// The first check that fails decides the error, so a negative size wins over a bad format. The
// type comes last because PixCheckType judges it against a format already known to be good.
bool PixValidateDrawArgs(const GLContext& ctx, GLsizei width, GLsizei height, GLenum format, GLenum type) {
  if (width < 0 || height < 0) return Refuse(GL_INVALID_VALUE, false);
  if (!PixIsColorFormat(format) && !PixIsIndexFormat(format) && format != GL_DEPTH_COMPONENT)
    return Refuse(GL_INVALID_ENUM, false);
  if (format == GL_STENCIL_INDEX && ctx.visual.stencilBits == 0) return Refuse(GL_INVALID_OPERATION, false);
  const GLenum error = PixCheckType(format, type);
  return error == GL_NO_ERROR || Refuse(error, false);
}

bool PixValidateReadArgs(const GLContext& ctx, GLsizei width, GLsizei height, GLenum format, GLenum type) {
  if (width < 0 || height < 0) return Refuse(GL_INVALID_VALUE, false);
  // These cases must come before the shared checks, which would let them through: drawing accepts
  // colour indices, and it accepts depth without a depth buffer.
  if (format == GL_COLOR_INDEX || (format == GL_DEPTH_COMPONENT && ctx.visual.depthBits == 0))
    return Refuse(GL_INVALID_OPERATION, false);
  return PixValidateDrawArgs(ctx, width, height, format, type);
}

// 0 for anything but the three kinds of data that glCopyPixels moves.
GLenum FormatOfCopy(GLenum type) {
  switch (type) {
    case GL_COLOR: return GL_RGBA;
    case GL_DEPTH: return GL_DEPTH_COMPONENT;
    case GL_STENCIL: return GL_STENCIL_INDEX;
    default: return 0;
  }
}

// Whether a command that draws at the raster position has pixels to draw. In feedback it writes its token instead.
bool RendersAtRasterPos(GLContext& ctx, void (*writeToken)(GLContext&, const Vertex&)) {
  // An invalid raster position drops the command silently, with no error and no feedback token. In
  // selection mode the result is false too, and nothing is written.
  if (!ctx.rasterPos.valid) return false;
  if (ctx.renderMode == GL_FEEDBACK) writeToken(ctx, ctx.rasterPos.vertex);
  return ctx.renderMode == GL_RENDER;
}

}  // namespace

void PixDrawPixelsExec(GLContext& ctx, GLsizei width, GLsizei height, GLenum format, GLenum type, const void* pixels,
                       bool packed) {
  // The arguments are checked before the raster position and the render mode, so a bad call sets
  // its error even when nothing would be drawn.
  if (!ValidateForCommand(ctx) || !PixValidateDrawArgs(ctx, width, height, format, type)) return;
  if (!RendersAtRasterPos(ctx, FeedbackDrawPixelToken)) return;
  PixDrawPixels(ctx, width, height, format, type, pixels, packed);
}

void GLAPIENTRY glDrawPixels(GLsizei width, GLsizei height, GLenum format, GLenum type, const void* pixels) {
  PixDrawPixelsExec(CurrentContext(), width, height, format, type, pixels, false);
}

void GLAPIENTRY glReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type,
                             void* pixels) {
  GLContext& ctx = CurrentContext();
  // Reading depends on neither the raster position nor the render mode, so it goes ahead in
  // feedback and selection as well.
  if (!ValidateForCommand(ctx) || !PixValidateReadArgs(ctx, width, height, format, type)) return;
  PixReadPixels(ctx, x, y, width, height, format, type, pixels);
}

void GLAPIENTRY glCopyPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum type) {
  GLContext& ctx = CurrentContext();
  const GLenum format = FormatOfCopy(type);
  // A copy has no client type. GL_FLOAT fills the place because it can carry all three formats.
  // The read checks apply because the source is the framebuffer, so copying depth needs a depth
  // buffer.
  if (!ValidateForCommand(ctx) || !PixValidateReadArgs(ctx, width, height, format, GL_FLOAT)) return;
  if (!RendersAtRasterPos(ctx, FeedbackCopyPixelToken)) return;
  PixCopyPixels(ctx, x, y, width, height, format);
}

}  // namespace qm
