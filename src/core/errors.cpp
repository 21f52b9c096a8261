// The context's error flag.
#include "core/command.h"

namespace qm {

void StateSetError(GLenum error) {
  GLContext& ctx = CurrentContext();
  // An error already recorded stays: after GL_INVALID_ENUM, a later GL_OUT_OF_MEMORY is dropped
  // until glGetError has cleared the flag.
  if (ctx.errorCode == GL_NO_ERROR) ctx.errorCode = error;
}

GLenum GLAPIENTRY glGetError() {
  GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return Refuse(GL_INVALID_OPERATION, GL_NO_ERROR);
  const GLenum error = ctx.errorCode;
  ctx.errorCode = GL_NO_ERROR;
  return error;
}

}  // namespace qm
