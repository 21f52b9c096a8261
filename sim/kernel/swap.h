// The kernel display driver's half of a buffer swap.
#pragma once

#include "os/handles.h"

namespace sim {

// Takes the hardware lock and copies the back buffer to the visible part of the window. The system must not be locked.
void SwapWindow(HWND window);

}  // namespace sim
