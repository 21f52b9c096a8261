// The commands that concern the context as a whole: hints, the render mode, and handing work to the chip.
#include "core/command.h"

namespace qm {

void GLAPIENTRY glHint(GLenum target, GLenum mode) {
  GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  // The three hint modes are consecutive enumerants. The mode is checked first, but either error
  // is GL_INVALID_ENUM.
  if (!IsInRange(mode, GL_DONT_CARE, GL_NICEST)) return StateSetError(GL_INVALID_ENUM);
  switch (target) {
    case GL_PERSPECTIVE_CORRECTION_HINT: ctx.hints.perspectiveCorrection = mode; break;
    case GL_POINT_SMOOTH_HINT: ctx.hints.pointSmooth = mode; break;
    case GL_LINE_SMOOTH_HINT: ctx.hints.lineSmooth = mode; break;
    case GL_POLYGON_SMOOTH_HINT: ctx.hints.polygonSmooth = mode; break;
    case GL_CLIP_VOLUME_CLIPPING_HINT_EXT: ctx.hints.clipVolume = mode; break;
    // Accepted without an error, but the mode is not kept.
    case GL_TEXTURE_COMPRESSION_HINT_ARB: break;
    case GL_FOG_HINT:
      ctx.hints.fog = mode;
      MarkDirty(ctx, Dirty::kFog);
      break;
    default: StateSetError(GL_INVALID_ENUM);
  }
}

// Returns what the mode being left has gathered, and 0 when that mode is GL_RENDER.
GLint GLAPIENTRY glRenderMode(GLenum mode) {
  GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return Refuse(GL_INVALID_OPERATION, 0);
  if (!IsInRange(mode, GL_RENDER, GL_SELECT)) return Refuse(GL_INVALID_ENUM, 0);
  // Read before the restarts below, because a call may enter the same mode again and would then
  // lose its result.
  const GLint result = ctx.renderMode == GL_FEEDBACK ? ctx.feedback.Result()
                       : ctx.renderMode == GL_SELECT ? ctx.select.Result()
                                                     : 0;
  // Feedback and selection need a buffer set beforehand. If it is absent the old mode stays in
  // force, yet the result is still handed back.
  if ((mode == GL_FEEDBACK && !ctx.feedback.buffer.base) || (mode == GL_SELECT && !ctx.select.buffer.base)) {
    return Refuse(GL_INVALID_OPERATION, result);
  }
  // Feedback reports the coordinates of unit 0, whichever units have a texture.
  if (mode == GL_FEEDBACK || ctx.renderMode == GL_FEEDBACK) MarkDirty(ctx, Dirty::kTextureObjects);
  ctx.renderMode = mode;
  MarkDirty(ctx, Dirty::kRenderMode);
  // Restarts only the mode being entered, even if it was already active.
  if (mode == GL_FEEDBACK) ctx.feedback.Restart();
  if (mode == GL_SELECT) ctx.select.Restart();
  return result;
}

void GLAPIENTRY glFlush() {
  GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  ctx.procs.flush(ctx);
}

void GLAPIENTRY glFinish() {
  GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  ctx.procs.finish(ctx);
}

}  // namespace qm
