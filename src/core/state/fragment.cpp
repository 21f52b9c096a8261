// The commands that set the per-fragment tests, blending, the write masks and the draw buffer.
#include "core/command.h"

namespace qm {
namespace {

// The range takes in the factors of source alpha, destination alpha and destination colour as well
// as the saturating one. The source colour factors lie just below it and are refused here.
bool IsSourceFactor(GLenum factor) {
  return factor == GL_ZERO || factor == GL_ONE || IsInRange(factor, GL_SRC_ALPHA, GL_SRC_ALPHA_SATURATE);
}

// The range ends before the destination colour factors and GL_SRC_ALPHA_SATURATE, which are
// accepted only as source factors.
bool IsDestinationFactor(GLenum factor) {
  return factor == GL_ZERO || factor == GL_ONE || IsInRange(factor, GL_SRC_COLOR, GL_ONE_MINUS_DST_ALPHA);
}

// GL_REPLACE and GL_INCR lie between GL_KEEP and GL_DECR; the two wrapping operations have a range
// of their own.
bool IsStencilOp(GLenum op) {
  return op == GL_ZERO || op == GL_INVERT || IsInRange(op, GL_KEEP, GL_DECR) ||
         IsInRange(op, GL_INCR_WRAP_EXT, GL_DECR_WRAP_EXT);
}

}  // namespace

void GLAPIENTRY glAlphaFunc(GLenum func, GLclampf ref) {
  GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  // The stored function has passed the check below, so a match needs no validation. The reference
  // is compared before it is clamped: a repeated 2 never matches the stored 1, and is simply
  // stored and marked again.
  if (func == ctx.fragment.alphaFunc && ref == ctx.fragment.alphaReference) return;
  if (!IsComparison(func)) return StateSetError(GL_INVALID_ENUM);
  ctx.fragment.alphaFunc = func;
  ctx.fragment.alphaReference = Clamp(ref, 0.0f, 1.0f);
  MarkDirty(ctx, Dirty::kFragment);
}

void GLAPIENTRY glBlendFunc(GLenum sfactor, GLenum dfactor) {
  GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  if (sfactor == ctx.fragment.blendSrc && dfactor == ctx.fragment.blendDst) return;
  // Both factors are checked before either is stored, so a bad one leaves the old pair whole.
  if (!IsSourceFactor(sfactor) || !IsDestinationFactor(dfactor)) return StateSetError(GL_INVALID_ENUM);
  ctx.fragment.blendSrc = sfactor;
  ctx.fragment.blendDst = dfactor;
  MarkDirty(ctx, Dirty::kFragment);
}

void GLAPIENTRY glLogicOp(GLenum opcode) {
  GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  // The sixteen logic operations are consecutive enumerants, so one range check covers them.
  if (!IsInRange(opcode, GL_CLEAR, GL_SET)) return StateSetError(GL_INVALID_ENUM);
  ctx.fragment.logicOp = opcode;
  MarkDirty(ctx, Dirty::kLogicOp);
}

void GLAPIENTRY glDepthFunc(GLenum func) {
  GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  if (func == ctx.depth.func) return;
  if (!IsComparison(func)) return StateSetError(GL_INVALID_ENUM);
  ctx.depth.func = func;
  MarkDirty(ctx, Dirty::kDepth);
}

// The flag is compared and kept as given, so going from 1 to 2 counts as a change although both
// mean true.
void GLAPIENTRY glDepthMask(GLboolean flag) {
  GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  if (flag == ctx.depth.writeMask) return;
  ctx.depth.writeMask = flag;
  MarkDirty(ctx, Dirty::kDepth);
}

void GLAPIENTRY glStencilFunc(GLenum func, GLint ref, GLuint mask) {
  GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  StencilState& stencil = ctx.stencil;
  // Reference and mask are cut down before the comparison because the stored ones already are.
  // With a stencil maximum of 255, a reference of 300 becomes 255, one of -1 becomes 0, and a mask
  // of all ones becomes 255. Without this step such arguments would look like a change on every
  // call.
  ref = Clamp<GLint>(ref, 0, ctx.visual.StencilMax());
  mask &= ctx.visual.StencilMax();
  if (func == stencil.func && ref == stencil.reference && mask == stencil.valueMask) return;
  if (!IsComparison(func)) return StateSetError(GL_INVALID_ENUM);
  stencil.func = func;
  stencil.reference = ref;
  stencil.valueMask = mask;
  MarkDirty(ctx, Dirty::kStencil);
}

void GLAPIENTRY glStencilMask(GLuint mask) {
  GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  // Cut to the stencil bits first, so that masks differing only in higher bits compare equal.
  mask &= ctx.visual.StencilMax();
  if (mask == ctx.stencil.writeMask) return;
  ctx.stencil.writeMask = mask;
  MarkDirty(ctx, Dirty::kStencil);
}

void GLAPIENTRY glStencilOp(GLenum fail, GLenum zfail, GLenum zpass) {
  GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  StencilState& stencil = ctx.stencil;
  if (fail == stencil.failOp && zfail == stencil.depthFailOp && zpass == stencil.depthPassOp) return;
  // As with blending, one bad operation refuses all three, and nothing is stored.
  if (!IsStencilOp(fail) || !IsStencilOp(zfail) || !IsStencilOp(zpass)) return StateSetError(GL_INVALID_ENUM);
  stencil.failOp = fail;
  stencil.depthFailOp = zfail;
  stencil.depthPassOp = zpass;
  MarkDirty(ctx, Dirty::kStencil);
}

// There is no test for an unchanged mask, so each accepted call marks both bits.
void GLAPIENTRY glColorMask(GLboolean red, GLboolean green, GLboolean blue, GLboolean alpha) {
  GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  ctx.fragment.colorMask = {red, green, blue, alpha};
  MarkDirty(ctx, Dirty::kColorMask | Dirty::kFallback);
}

void GLAPIENTRY glIndexMask(GLuint mask) {
  GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  // Bits above the largest index are dropped: with a maximum of 255, 0x1FF is stored as 0xFF.
  ctx.fragment.indexMask = mask & ctx.visual.IndexMax();
}

// Turns the requested name into one of the four values that the rest of the code handles, and
// keeps the request beside it. Every error returns before either is stored.
void GLAPIENTRY glDrawBuffer(GLenum mode) {
  GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  GLenum inEffect;
  switch (mode) {
    case GL_NONE: inEffect = GL_NONE; break;
    case GL_FRONT:
    case GL_FRONT_LEFT: inEffect = GL_FRONT; break;
    case GL_BACK:
    case GL_BACK_LEFT:
      if (!ctx.visual.doubleBuffer) return StateSetError(GL_INVALID_OPERATION);
      inEffect = GL_BACK;
      break;
    case GL_LEFT:
    // Without a back buffer these names still succeed and mean the front buffer alone, whereas
    // GL_BACK by itself is an error.
    case GL_FRONT_AND_BACK: inEffect = ctx.visual.doubleBuffer ? GL_FRONT_AND_BACK : GL_FRONT; break;
    default:
      // No pixel format has right or auxiliary buffers.
      return StateSetError(IsInRange(mode, GL_FRONT_LEFT, GL_AUX3) ? GL_INVALID_OPERATION : GL_INVALID_ENUM);
  }
  // Must come before the store, as it looks at the old buffer. A mode equal to the buffer in
  // effect maps to itself, so no change goes unmarked; an alias such as GL_FRONT_LEFT marks even
  // when the front buffer is already in effect.
  if (mode != ctx.fragment.drawBuffer) MarkDirty(ctx, Dirty::kDrawBuffer);
  ctx.fragment.drawBuffer = inEffect;
  ctx.fragment.requestedDrawBuffer = mode;
}

}  // namespace qm
