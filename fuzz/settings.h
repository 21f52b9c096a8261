// The commands that take a `pname`: which names each knows, and how many and what values go with a name.
#pragma once

#include "fuzz/call.h"

namespace fuzz {

// Null for a command that has no rule.
NumberRule FindSettingNames(const Command& command);

// Both go by the call's `pname`.
double SettingLength(const Call& call);
double SettingValue(Call& call);

}  // namespace fuzz
