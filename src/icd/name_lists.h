// The applications and window classes that the driver treats in a way of their own.
#pragma once

#include "os/handles.h"

namespace qm {

// A listed application has freed its window procedures by the time it deletes a context or ends a thread.
bool IcdApplicationIsListed();

// A special window takes the display for itself, so the driver steps back from the hardware while one exists.
bool IcdIsSpecialWindow(HWND window);
bool IcdSpecialWindowPresent();

// An exact comparison, for class names of up to 31 characters.
bool IcdWindowClassIs(HWND window, const char* className);

}  // namespace qm
