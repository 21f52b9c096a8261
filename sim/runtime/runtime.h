// The inside of the OpenGL runtime.
#pragma once

#include "api/dispatch_table.h"

namespace sim {

// The calling thread's copy of the driver's entries, through which the gl* functions jump.
extern __thread qm::DispatchTable threadTable;

// Deletes the contexts that the application has left, whatever state the current one is in.
void DeleteRemainingContexts();

// Forgets every context without telling the driver, which is about to go.
void ForgetContexts();

}  // namespace sim
