// Following what happens to the windows that are drawn to, by standing in for their procedures.
#pragma once

#include "os/win32.h"

namespace qm {

struct Drawable;

// Each does nothing when its work is done already.
void IcdSubclassWindow(Drawable& drawable);
void IcdUnsubclassWindow(Drawable& drawable);

// Reacts to the message, and then passes it on to the window's own procedure.
LRESULT CALLBACK IcdSubclassWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

void IcdInstallDefaultWindowProc(HWND window);

}  // namespace qm
