// Placeholders that fit any slot of a procedure table: `procs.waitIdle = NopRoutine;`.
#pragma once

namespace qm {

template <class... Args>
void NopRoutine(Args...) {}

template <class... Args>
bool ReturnTrue(Args...) {
  return true;
}

}  // namespace qm
