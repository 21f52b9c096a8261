// Material changes in a display list. Each makes the lighting derive its products again, so a run of them is merged.
#pragma once

namespace qm {

struct GLContext;
struct ListBuildState;

// Replaces every run of material records by one record with the run's final values. When memory runs out it records
// GL_OUT_OF_MEMORY and leaves the rest of the chain as it is, which plays just as well.
void ListMergeMaterials(GLContext& ctx, ListBuildState& build);

}  // namespace qm
