// The services that the window layer hands to each context.
#pragma once

#include "icd/services.h"

namespace qm {

// `record` is null for the built-in context.
OsServices IcdServicesFor(IcdContext* record);

}  // namespace qm
