// The clear values, and the commands that act on whole buffers.
#include "base/rounding.h"
#include "core/command.h"
#include "icd/access.h"
#include "icd/command_buffer.h"
#include "soft/buffer/depth_buffer.h"
#include "soft/buffer/stencil_buffer.h"

namespace qm {
namespace {

constexpr GLbitfield kClearableBuffers =
    GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_ACCUM_BUFFER_BIT;

void ClearColorBuffers(GLContext& ctx) {
  const GLenum target = ctx.fragment.drawBuffer;
  if (target == GL_FRONT || target == GL_FRONT_AND_BACK) ctx.buffers.front.clear(ctx, ctx.buffers.front);
  if (target == GL_BACK || target == GL_FRONT_AND_BACK) ctx.buffers.back.clear(ctx, ctx.buffers.back);
}

}  // namespace

void GLAPIENTRY glClearColor(GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha) {
  GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  ctx.fragment.clearColor = Clamp(Color{red, green, blue, alpha}, 0, 1);
}

void GLAPIENTRY glClearAccum(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha) {
  GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  ctx.accumClearColor = Clamp(Color{red, green, blue, alpha}, -1, 1);
}

void GLAPIENTRY glClearDepth(GLclampd depth) {
  GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  ctx.depth.clearValue = Clamp(depth, 0.0, 1.0);
}

void GLAPIENTRY glClearIndex(GLfloat c) {
  GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  constexpr uint32_t kSteps = 16;  // the index keeps four fraction bits
  const uint32_t mask = (ctx.visual.IndexMax() + 1) * kSteps - 1;
  ctx.fragment.clearIndex = static_cast<float>(TruncToInt(c * kSteps) & mask) / kSteps;
}

void GLAPIENTRY glClearStencil(GLint s) {
  GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  ctx.stencil.clearValue = s & ctx.visual.StencilMax();
}

void GLAPIENTRY glClear(GLbitfield mask) {
  GLContext& ctx = CurrentContext();
  if (!ValidateForCommand(ctx)) return;
  // A fill opens no bracket of its own, but it needs the drawing origin, and the swap the driver record, that one sets.
  { const RenderAccess refresh{ctx}; }
  ctx.procs.flush(ctx);
  if (mask & ~kClearableBuffers) return StateSetError(GL_INVALID_VALUE);
  if (!HardwareBoundFlag() || ctx.renderMode != GL_RENDER) return;

  if (mask & GL_COLOR_BUFFER_BIT) ClearColorBuffers(ctx);
  const bool depth = mask & GL_DEPTH_BUFFER_BIT;
  if ((mask & GL_STENCIL_BUFFER_BIT) && ctx.buffers.stencil.Exists()) {
    depth ? DepthStencilClear(ctx) : StencilBufClear(ctx);
  } else if (depth) {
    DepthBufClear(ctx);
  }
}

// A pixel format may promise an accumulation buffer, but nothing is ever accumulated.
void GLAPIENTRY glAccum(GLenum, GLfloat) {
  GLContext& ctx = CurrentContext();
  if (ValidateForCommand(ctx) && !ctx.visual.hasAccum) StateSetError(GL_INVALID_OPERATION);
}

}  // namespace qm
