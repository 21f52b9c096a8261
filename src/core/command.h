// What every GL command starts and ends with: find the context, refuse or record an error, mark what changed.
#pragma once

#include "core/context.h"
#include "core/entries.h"
#include "os/thread_block.h"

namespace qm {

// Never null while commands can arrive: a thread without a context holds the built-in one, whose entries do nothing.
QM_INLINE GLContext& CurrentContext() { return *static_cast<GLContext*>(ReadContextSlot()); }

QM_INLINE bool InsideBeginEnd(const GLContext& ctx) { return ctx.beginMode == BeginMode::kInside; }

// Records an error in the current context, unless one is waiting for glGetError already.
[[gnu::cold]] void StateSetError(GLenum error);

// The same for a routine with a result: `return Refuse(GL_INVALID_VALUE, 0);`.
template <class Result>
Result Refuse(GLenum error, Result result) {
  StateSetError(error);
  return result;
}

// Asks for a validation before the next drawing. Between glBegin and glEnd this ends the primitive.
QM_INLINE void MarkDirty(GLContext& ctx, Flags<Dirty> groups) {
  ctx.dirtyMask.Set(groups);
  ctx.beginMode = BeginMode::kNeedValidate;
}

// For a command that needs the derived state: runs a pending validation. False, with the error recorded, between
// glBegin and glEnd.
[[nodiscard]] QM_INLINE bool ValidateForCommand(GLContext& ctx) {
  if (ctx.beginMode == BeginMode::kOutside) return true;
  if (InsideBeginEnd(ctx)) return Refuse(GL_INVALID_OPERATION, false);
  ctx.procs.validate(ctx);
  ctx.beginMode = BeginMode::kOutside;
  return true;
}

constexpr bool IsInRange(GLenum value, GLenum first, GLenum last) { return value - first <= last - first; }
constexpr bool IsComparison(GLenum func) { return IsInRange(func, GL_NEVER, GL_ALWAYS); }
constexpr bool IsFace(GLenum face) { return face == GL_FRONT || face == GL_BACK || face == GL_FRONT_AND_BACK; }

}  // namespace qm
