// The GL_SELECT render mode: the name stack, and the hit records that primitives leave in the application's buffer.
#include "core/command.h"
#include "geom/facing.h"
#include "geom/feedback/feedback.h"

namespace qm {
namespace {

// Every change of the name stack closes the open hit record. `change` gives the error that stops it, if any.
template <class Change>
void ChangeNameStack(Change change) {
  GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  if (ctx.renderMode != GL_SELECT) return;
  // The callbacks test for errors before they touch the stack, so a failed change leaves both the
  // stack and the open record as they were.
  if (const GLenum error = change(ctx.select)) return StateSetError(error);
  ctx.select.pendingDepths = nullptr;
}

}  // namespace

void SelectRecordHit(GLContext& ctx, float windowZ) {
  SelectState& select = ctx.select;
  ResultBuffer<GLuint>& buffer = select.buffer;
  // This also guards the pointer below: if a depth did not fit, `pendingDepths` may point past the
  // buffer's end, and it must not be followed.
  if (buffer.overflow) return;
  // The product needs double, as a float cannot hold UINT32_MAX. A depth of 0.5 gives 2147483647,
  // and 1 gives 4294967295.
  const auto depth = static_cast<GLuint>(Clamp<double>(windowZ, 0, 1) * UINT32_MAX);

  if (GLuint* range = select.pendingDepths) {
    range[0] = Min(range[0], depth);
    range[1] = Max(range[1], depth);
    return;
  }
  // A record is the name count, the minimum, the maximum, then the names from the bottom up. Names
  // 5 and 9 hit at depth 0.5 give 2, 2147483647, 2147483647, 5, 9. An empty stack still makes a
  // record, with count 0.
  ++select.hitCount;
  buffer.Write(static_cast<GLuint>(select.nameCount));
  // Must follow the write of the count, so that it points at the minimum.
  select.pendingDepths = buffer.base + buffer.used;
  buffer.Write(depth);
  buffer.Write(depth);
  for (GLint i = 0; i < select.nameCount; ++i) buffer.Write(select.names[i]);
}

bool SelectIsCulled(const GLContext& ctx, const Vec4& p, const Vec4& q, const Vec4& r) {
  // Zero area goes with the positive ones, as in FeedbackPolygon.
  const bool clockwise = (TwiceSignedArea(p, q, r) >= 0) == ctx.surface.yInverted;
  return IsCulledFace(ctx, IsFrontWinding(ctx, clockwise));
}

void SelectPoint(GLContext& ctx, Vertex& p) { SelectRecordHit(ctx, p.window.z); }

void SelectLine(GLContext& ctx, Vertex& p, Vertex& q) {
  SelectPoint(ctx, p);
  SelectPoint(ctx, q);
}

void SelectTriangle(GLContext& ctx, Vertex& p, Vertex& q, Vertex& r) {
  if (SelectIsCulled(ctx, p.window, q.window, r.window)) return;
  // The depth of a flat triangle is extreme at its corners, so three points give its whole range,
  // in a single record.
  SelectLine(ctx, p, q);
  SelectPoint(ctx, r);
}

void GLAPIENTRY glSelectBuffer(GLsizei size, GLuint* buffer) {
  GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  if (size < 0) return StateSetError(GL_INVALID_VALUE);
  if (ctx.renderMode == GL_SELECT) return StateSetError(GL_INVALID_OPERATION);
  // Only the buffer is replaced; the names and the hit count wait for Restart.
  ctx.select.buffer = {.base = buffer, .size = size};
}

void GLAPIENTRY glInitNames() {
  ChangeNameStack([](SelectState& select) {
    select.nameCount = 0;
    return GL_NO_ERROR;
  });
}

void GLAPIENTRY glLoadName(GLuint name) {
  ChangeNameStack([=](SelectState& select) {
    if (select.nameCount == 0) return GL_INVALID_OPERATION;
    select.names[select.nameCount - 1] = name;
    return GL_NO_ERROR;
  });
}

void GLAPIENTRY glPushName(GLuint name) {
  ChangeNameStack([=](SelectState& select) {
    // Tested before the store, so the index stays below kMaxNameStackDepth.
    if (select.nameCount == kMaxNameStackDepth) return GL_STACK_OVERFLOW;
    select.names[select.nameCount++] = name;
    return GL_NO_ERROR;
  });
}

void GLAPIENTRY glPopName() {
  ChangeNameStack([](SelectState& select) {
    if (select.nameCount == 0) return GL_STACK_UNDERFLOW;
    --select.nameCount;
    return GL_NO_ERROR;
  });
}

}  // namespace qm
