// The life cycle of the current raster position.
#pragma once

#include "geom/vertex.h"

namespace qm {

struct GLContext;

// Puts the position at the drawable's lower left corner. The drawable's size must be known.
void RasterPosInitDefaults(GLContext& ctx);

// For glPopAttrib: copies a saved position back and repoints its colours.
void RasterPosRestore(GLContext& ctx, const RasterPosState& saved);

}  // namespace qm
