// Binding a context to the calling thread and a window, and undoing that. Callers hold IcdMutex.
#pragma once

#include "icd/icd_context.h"

namespace qm {

// Releases whatever the thread had bound before. When the request itself is bad, nothing changes; when the context
// cannot be made current, the thread is left without one.
[[nodiscard]] bool IcdBindContext(IcdContext& record, HDC hdc, SetProcTable setProcTable);

// Releases the calling thread's context, if it has one. False when the context refuses.
[[nodiscard]] bool IcdReleaseCurrentContext();

// The same for a context that is about to be deleted, and so has no say.
void IcdAbandonCurrentContext();

}  // namespace qm
