// Plays any bytes as a hostile application, on a machine of its own. A fault shows as a sanitizer's report or as a
// complaint of the machine.
#pragma once

#include <cstdint>
#include <span>

namespace fuzz {

// Says whether anything was on the screen in the end. With QM_FUZZ_TRACE in the environment it prints what it does.
bool Play(std::span<const uint8_t> input);

}  // namespace fuzz
