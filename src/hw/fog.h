// Fog on the chip: from a factor at each vertex, or from a table indexed by depth.
#pragma once

namespace qm {

struct GLContext;

// Chooses between the two, and switches the geometry pipeline's fog stage to match. The software decision comes first.
void HwValidateFog(GLContext& ctx);

// Whether the table in the shadow is the one that HwBuildFogTable would make now.
bool HwFogTableIsCurrent(const GLContext& ctx);

// Fills the shadow's fog table from the fog state and the projection. The table covers only the depths over which the
// fog changes; when that interval moves, RegFogControl becomes dirty.
void HwBuildFogTable(GLContext& ctx);

}  // namespace qm
