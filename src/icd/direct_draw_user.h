// References to the process's one DirectDraw object, for components that only need to keep it alive.
#pragma once

namespace qm {

// Counts a user even when the object cannot be created, so every call needs its release. Callers hold IcdMutex.
bool DdAcquireDirectDraw();
void DdReleaseDirectDraw();

}  // namespace qm
