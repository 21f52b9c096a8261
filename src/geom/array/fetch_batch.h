// Brings the locked range of the client arrays into the batch and runs the stages over it, once for many draws.
#pragma once

namespace qm {

struct GLContext;

// Does only the work that the changes since the last fetch call for, and none without a change. False, with the batch
// untouched, when the arrays can only be drawn element by element. Runs inside the render-access bracket.
[[nodiscard]] bool ArrFetchBatch(GLContext& ctx);

}  // namespace qm
