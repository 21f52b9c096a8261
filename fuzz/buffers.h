// The client buffers of every command. Each is a heap block of exactly the size that the call promises, so that the
// address sanitizer sees the first byte too many.
#pragma once

#include "fuzz/call.h"

namespace fuzz {

// Null for a pointer that has no rule.
BufferRule FindBufferRule(const Command& command, const Parameter& parameter);

}  // namespace fuzz
