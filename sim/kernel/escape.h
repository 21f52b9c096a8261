// ExtEscape, the door to the kernel display driver.
#pragma once

#include "wire/escape.h"

namespace sim {

// The name under which Faults knows the request.
const char* EscapeName(qm::EscapeCode code);

}  // namespace sim
