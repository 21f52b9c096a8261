// Switching a context between its dispatch tables: no context, immediate with packed or float colours, and compiling.
#pragma once

#include "api/dispatch_table.h"

namespace qm {

struct GLContext;

// Copies a table. When the destination is the current context's live table, the runtime is told, also if source and
// destination are the same.
void CtxInstallDispatch(const DispatchTable& source, DispatchTable& destination);

// Around the compilation of a display list: put the immediate entries aside for the compile entries, and bring them
// back.
void DispatchEnterCompile(GLContext& ctx);
void DispatchLeaveCompile(GLContext& ctx);

// For make-current: loads the immediate entries that suit the colour-material switch and the processor. While a list is
// being compiled they are put aside and the compile entries go live, of which the runtime is told.
void CtxLoadDispatch(GLContext& ctx);

// Fills the current context's live table with the no-context stubs, without telling the runtime.
void DispatchResetToStubs();

DispatchTable& CtxCurrentDispatchBlock();
DispatchTable& CtxDispatchBlockOf(GLContext& ctx);

// The entry that passes an extension command on to the live table, or null for an unknown name.
using ExtensionEntry = void(GLAPIENTRY*)();
ExtensionEntry FindExtensionEntry(const char* name);

}  // namespace qm
