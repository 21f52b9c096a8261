// Keeps an input quick and lawful: a call is left out if its legitimate work is huge, or if it names array elements
// that do not exist. One that the driver has to refuse is always made.
#pragma once

#include "fuzz/call.h"

namespace fuzz {

// Apart from what its buffers add.
WorkRule FindWorkRule(const Command& command);

// Takes the call's work from the budget, if that much is left.
bool Afford(const Call& call);

}  // namespace fuzz
