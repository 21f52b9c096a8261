// The display lists' part in the life of a context.
#pragma once

namespace qm {

struct GLContext;

[[nodiscard]] bool ListStateInit(GLContext& ctx);
// Also drops a list that is still being compiled. Safe after a failed set-up.
void ListStateRelease(GLContext& ctx);

// From now on `ctx` sees the lists of `source`. Its own are lost, unless another context shares them.
void ListShareObjects(GLContext& ctx, GLContext& source);

}  // namespace qm
