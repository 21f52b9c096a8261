// libFuzzer's entry points. The mutations keep to the boundaries between steps.
#include <algorithm>
#include <array>
#include <cstring>
#include <random>
#include <vector>

#include "fuzz/play.h"
#include "fuzz/step.h"

namespace {

using fuzz::kStepBytes;
using StepBytes = std::array<uint8_t, kStepBytes>;
using Steps = std::vector<StepBytes>;

// Holds an input as whole steps, so that edits can insert, drop or overwrite a step without
// shifting the bytes of the others. There are at least 32 steps from the start, which AnyPlace
// relies on: with none, Below would divide by zero.
class Mutator {
 public:
  // random_ has to be declared before steps_ and seeded first, as the constructor's body draws new
  // steps from it.
  Mutator(const uint8_t* data, size_t size, unsigned seed) : random_(seed), steps_(Split(data, size)) {
    constexpr size_t kFewestSteps = 32;  // for the start of the machine to be worth its time
    while (steps_.size() < kFewestSteps) steps_.push_back(NewStep());
  }

  void Mutate() {
    switch (Below(8)) {
      case 0: steps_.erase(AnyPlace()); break;
      case 1: steps_.insert(AnyPlace(), StepBytes(steps_[Below(steps_.size())])); break;
      // New steps go in behind an existing one, so the first, which boots the application, keeps
      // its place.
      case 2:
      case 3: steps_.insert(AnyPlace() + 1, NewStep()); break;
      case 4: *AnyPlace() = NewStep(); break;
      // In the step's last byte it makes the noise wild instead: 255 % 8 picks the entry 64 of
      // 256.
      case 5: (*AnyPlace())[Below(kStepBytes)] = UINT8_MAX; break;  // makes a value wild
      default: (*AnyPlace())[Below(kStepBytes)] = static_cast<uint8_t>(Below(256));
    }
  }

  // Takes in a run of the other input's steps.
  void Splice(const uint8_t* data, size_t size) {
    const Steps other = Split(data, size);
    // If `first` is the other input's end, the count is drawn from one value and is 0. This also
    // covers an empty input.
    const size_t first = Below(other.size() + 1), count = Below(other.size() - first + 1);
    steps_.insert(AnyPlace() + 1, other.begin() + first, other.begin() + first + count);
  }

  size_t Store(uint8_t* data, size_t room) const {
    // Cuts to the whole steps that fit; with room for less than one, nothing is stored.
    const size_t size = std::min(steps_.size(), room / kStepBytes) * kStepBytes;
    std::memcpy(data, steps_.data(), size);
    return size;
  }

 private:
  static Steps Split(const uint8_t* data, size_t size) {
    // Bytes at the end that don't fill a step are dropped.
    Steps steps(size / kStepBytes);
    for (size_t i = 0; i < steps.size(); ++i) std::copy_n(data + i * kStepBytes, kStepBytes, steps[i].begin());
    return steps;
  }

  size_t Below(size_t count) { return random_() % count; }
  Steps::iterator AnyPlace() { return steps_.begin() + Below(steps_.size()); }

  StepBytes NewStep() {
    StepBytes step;
    for (uint8_t& byte : step) byte = static_cast<uint8_t>(Below(256));
    return step;
  }

  std::mt19937 random_;
  Steps steps_;
};

}  // namespace

// A quarantine that holds what one input frees spares the host most page faults. The machine finds the leaks.
extern "C" const char* __asan_default_options() {
  return "quarantine_size_mb=8:allocator_release_to_os_interval_ms=-1:detect_leaks=0";
}

extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Play({data, size});
  return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t room, unsigned seed) {
  // The mutator works on a copy, so its result can be written over `data`.
  Mutator mutator(data, size, seed);
  // One to four edits, so at most four of the 32 or more steps can go.
  for (unsigned i = 0; i <= seed % 4; ++i) mutator.Mutate();
  return mutator.Store(data, room);
}

extern "C" size_t LLVMFuzzerCustomCrossOver(const uint8_t* data, size_t size, const uint8_t* otherData,
                                            size_t otherSize, uint8_t* out, size_t room, unsigned seed) {
  Mutator mutator(data, size, seed);
  mutator.Splice(otherData, otherSize);
  return mutator.Store(out, room);
}
