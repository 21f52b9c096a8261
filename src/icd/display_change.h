// Moving a window's contexts over to a new display mode.
#pragma once

#include "icd/direct_draw.h"

namespace qm {

// The caller holds IcdMutex. This works on the contexts of other threads too, with no lock against their drawing.
void IcdHandleDisplayChange(Drawable& drawable, const DisplayMode& mode);

}  // namespace qm
