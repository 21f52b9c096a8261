// What the benchmarks share: a machine with one window, and the way a frame is checked and then timed on it.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>

#include "sim/machine.h"
#include "sim/runtime/gl.h"

namespace bench {

inline constexpr int kWidth = 640, kHeight = 480;

// The counter of the driver's allocations in the timed frames.
inline constexpr const char* kAllocations = "allocations";

// The window's context is current and does not dither. x and y are window coordinates.
class Rig {
 public:
  explicit Rig(benchmark::State& state, int bits = 32);

  sim::Machine& machine() { return machine_; }

  // Swaps, and gives what the window then shows.
  sim::Image Present();

  // Runs `frame` once and asks `worked` about the outcome. Then times it with the chip switched off,
  // as `items` items.
  void Measure(int64_t items, const std::function<void()>& frame, const std::function<bool()>& worked);

 private:
  benchmark::State& state_;
  sim::Machine machine_;
  HWND window_;
};

// Whether no channel of two 0xRRGGBB colours differs by more than the tolerance.
bool IsNear(uint32_t actual, uint32_t expected, int tolerance);

}  // namespace bench
