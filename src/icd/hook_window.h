// A hidden window that hears the power broadcasts which an application's windows may not get, and passes them on.
#pragma once

namespace qm {

// Does nothing when the window exists.
void IcdCreateHookWindow();
void IcdDestroyHookWindow();

}  // namespace qm
