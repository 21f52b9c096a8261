// A native module that stays in memory from one load to the next, because libFuzzer holds on to its coverage counters.
#pragma once

namespace sim {

// Takes the module's handle. The first call notes what its statics hold, and every later one puts that back.
void ResetResidentImage(void* handle);

}  // namespace sim
