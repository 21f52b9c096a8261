// The driver's configuration: registry options and processor features in one word.
#pragma once

#include "icd/capabilities.h"

namespace qm {

// Asks the registry and the processor.
Capabilities ReadFeatureFlags();

// What they said at the first call, which process attach makes.
Capabilities DetectFeatureFlags();

bool DevDetectMmx();

}  // namespace qm
