/*
 * Switches a context between immediate entries and the compile entries of display lists by
 * overwriting its live table. While a list is being compiled, the immediate entries wait in a
 * second copy, and the immediate pointer follows them there and back. Tables installed through
 * CtxInstallDispatch are also reported to the runtime, but only when they land in the live table
 * of the current context.
 */
#include "core/dispatch/dispatch.h"

#include "core/command.h"
#include "core/dispatch/immediate_tables.h"
#include "dlist/compile_table.h"
#include "geom/vertex/color.h"
#include "icd/context_procs.h"

namespace qm {

void CtxInstallDispatch(const DispatchTable& source, DispatchTable& destination) {
  if (&source != &destination) destination = source;
  GLContext& ctx = CurrentContext();
  if (&destination == &ctx.dispatch.live) IcdNotifyProcTable(ctx, source);
}

void DispatchEnterCompile(GLContext& ctx) {
  DispatchState& dispatch = ctx.dispatch;
  dispatch.saved = dispatch.live;
  dispatch.immediate = &dispatch.saved;
  CtxInstallDispatch(ListCompileDispatchTable(), dispatch.live);
}

void DispatchLeaveCompile(GLContext& ctx) {
  DispatchState& dispatch = ctx.dispatch;
  dispatch.immediate = &dispatch.live;
  CtxInstallDispatch(dispatch.saved, dispatch.live);
}

void CtxLoadDispatch(GLContext& ctx) {
  DispatchState& dispatch = ctx.dispatch;
  dispatch.immediate = &dispatch.live;
  if (ctx.enables.Has(Enable::kColorMaterial)) {
    dispatch.live = kFloatImmediateTable;
  } else {
    dispatch.live = kPackedImmediateTable;
    VtxInstallColor4fVariant(ctx, dispatch.live);
  }
  // Comes last, because entering compilation copies the live table aside, which must already hold
  // the new immediate entries.
  if (ctx.lists.Compiling()) DispatchEnterCompile(ctx);
}

void DispatchResetToStubs() { CurrentContext().dispatch.live = kNoContextTable; }

DispatchTable& CtxCurrentDispatchBlock() { return CtxDispatchBlockOf(CurrentContext()); }
DispatchTable& CtxDispatchBlockOf(GLContext& ctx) { return ctx.dispatch.live; }

}  // namespace qm
