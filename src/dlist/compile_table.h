// The dispatch table that is live between glNewList and glEndList.
#pragma once

#include "api/dispatch_table.h"

namespace qm {

const DispatchTable& ListCompileDispatchTable();

}  // namespace qm
