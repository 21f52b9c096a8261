/*
 * Counts calls by kind and decides for each whether it has to fail. Fail chooses by position and
 * Refuse by name; Check tries the position first, then the refusals in the order they were added.
 */
#include "sim/faults.h"

#include <climits>

#include "sim/kernel/escape.h"
#include "sim/system.h"

namespace sim {

void Faults::Fail(Call kind, int n, Repeat repeat) {
  LockedSystem lock;
  Counter& counter = counters_[static_cast<size_t>(kind)];
  // Check counts before it compares: after 7 calls, n = 1 gives 8, which the next call reaches.
  // The default range of 0 to 0 matches no call.
  counter.firstFailure = counter.calls + n;
  counter.lastFailure = repeat == Repeat::kOnce ? counter.firstFailure : INT_MAX;
}

void Faults::RefuseEscape(qm::EscapeCode code, int times, int result) { Refuse(EscapeName(code), times, result); }

void Faults::Refuse(std::string_view name, int times, int32_t result) {
  LockedSystem lock;
  refusals_.push_back({std::string(name), times, result});
}

void Faults::Clear() {
  LockedSystem lock;
  for (Counter& counter : counters_) counter = {.calls = counter.calls};
  refusals_.clear();
}

int Faults::Calls(Call kind) const {
  LockedSystem lock;
  return counters_[static_cast<size_t>(kind)].calls;
}

int Faults::Injected() const {
  LockedSystem lock;
  return injected_;
}

std::string Faults::LastInjected() const {
  LockedSystem lock;
  return lastInjected_;
}

// Takes no lock, so the caller must hold the system.
std::optional<int32_t> Faults::Check(Call kind, std::string_view name) {
  Counter& counter = counters_[static_cast<size_t>(kind)];
  ++counter.calls;
  if (counter.calls >= counter.firstFailure && counter.calls <= counter.lastFailure) return Inject(name, 0);
  for (Refusal& refusal : refusals_) {
    if (refusal.times == 0 || refusal.name != name) continue;
    // A refusal that is used up stays in the list with 0 and is skipped.
    if (refusal.times != kAlways) --refusal.times;
    return Inject(name, refusal.result);
  }
  return std::nullopt;
}

int32_t Faults::Inject(std::string_view name, int32_t result) {
  ++injected_;
  lastInjected_ = name;
  return result;
}

}  // namespace sim
