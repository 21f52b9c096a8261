// What the hostile application knows and owns while one input is played.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "fuzz/step.h"
#include "sim/machine.h"
#include "sim/runtime/gl.h"

namespace fuzz {

using Buffer = std::unique_ptr<std::byte[]>;

struct PixelStore {
  GLint rowLength = 0, skipRows = 0, skipPixels = 0, alignment = 4;
};

// With a copy of the state that decides what a call may touch, since there are no queries between glBegin and glEnd.
struct Context {
  HGLRC handle = nullptr;
  PixelStore pack, unpack;
  GLint openList = 0;
};

// A window, or a bitmap if there is only the device context.
struct Canvas {
  HWND window = nullptr;
  HDC dc = nullptr;
};

// Work is counted in vertices, each of which may fill a window.
struct Budget {
  double left = 5000;
  double recorded = 0;       // in all lists together
  double recordedCalls = 0;  // of lists by lists
};

struct Application {
  // One that stands for no context while there is none.
  Context& CurrentContext() {
    const HGLRC current = wglGetCurrentContext();
    for (Context& context : contexts) {
      if (current && context.handle == current) return context;
    }
    return noContext;
  }

  std::span<const uint8_t> input;  // the steps still to come
  bool tracing = false;            // prints every action and call
  Budget budget;
  int arrayLength = 0;              // of every vertex array
  std::vector<Buffer> keptBuffers;  // those that the driver goes on using after the call
  int issued = 0;                   // commands called so far

  std::optional<sim::Machine> machine;
  sim::DisplayMode display;
  sim::PixelFormat format;
  std::array<Canvas, 3> canvases;
  std::array<Context, 3> contexts;
  Context noContext;
  HWND frame = nullptr;  // the parent of some canvases
  HWND cover = nullptr;
};

}  // namespace fuzz
