// The driver's configuration: registry options and processor features in one word.
#pragma once

#include "icd/capabilities.h"

namespace qm {

// Worked out by the first call, which process attach makes.
Capabilities DetectFeatureFlags();

bool DevDetectMmx();

}  // namespace qm
