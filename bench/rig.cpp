/*
 * Sets up a machine, a window and a current context, with one unit to a pixel. Measure checks a
 * frame while the chip runs, and only then times frames without it.
 */
#include "bench/rig.h"

#include <cstdlib>

namespace bench {
namespace {

sim::PixelFormat FormatFor(int bits) {
  return bits == 16 ? sim::PixelFormat{.depthBits = 16, .stencil = false} : sim::PixelFormat{};
}

}  // namespace

Rig::Rig(benchmark::State& state, int bits)
    : state_(state),
      machine_({.display = {.bits = bits}, .cpu = sim::Cpu::kPentium3}),
      window_(machine_.OpenWindow({{0, 0, kWidth, kHeight}, FormatFor(bits)})) {
  const HDC dc = machine_.Dc(window_);
  wglMakeCurrent(dc, wglCreateContext(dc));
  glMatrixMode(GL_PROJECTION);
  glOrtho(0, kWidth, 0, kHeight, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glDisable(GL_DITHER);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

sim::Image Rig::Present() {
  SwapBuffers(machine_.Dc(window_));
  return machine_.WindowImage(window_);
}

void Rig::Measure(int64_t items, const std::function<void()>& frame, const std::function<bool()>& worked) {
  frame();
  if (!worked() || glGetError() != GL_NO_ERROR) return state_.SkipWithError("the work did not happen");

  // Must follow the check, since `worked` may switch the chip on again, as MeasureGrid's does.
  machine_.SetChipExecution(false);
  // Takes the first frame after the switch out of both the timing and the allocation count.
  frame();
  const int allocationsBefore = machine_.faults().Calls(sim::Call::kAllocation);
  for (auto _ : state_) frame();
  state_.counters[kAllocations] = machine_.faults().Calls(sim::Call::kAllocation) - allocationsBefore;
  state_.SetItemsProcessed(state_.iterations() * items);
}

bool IsNear(uint32_t actual, uint32_t expected, int tolerance) {
  for (const int shift : {0, 8, 16}) {
    // Signed, so that the difference may fall below zero.
    const auto channel = [&](uint32_t color) { return static_cast<int>(color >> shift & 0xFF); };
    if (std::abs(channel(actual) - channel(expected)) > tolerance) return false;
  }
  return true;
}

}  // namespace bench
