// A context's copies of the dispatch tables.
#pragma once

#include "api/dispatch_table.h"

namespace qm {

struct DispatchState {
  DispatchTable live;                // what the runtime and the driver's own calls use
  DispatchTable saved;               // the immediate entries, put aside while the compile entries are live
  DispatchTable* immediate = &live;  // whichever of the two holds the immediate entries
};

}  // namespace qm
