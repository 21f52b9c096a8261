// The procedure slots through which one component calls whatever routine another has picked for the current state.
// Slots that only their own component calls live in that component's state.
#pragma once

#include "base/nop.h"

namespace qm {

struct ColorBuffer;
struct Fragment;
struct GLContext;
struct Vertex;

struct ContextProcs {
  // Brings the derived state and the register shadow up to date and clears the dirty mask.
  void (*validate)(GLContext&) = NopRoutine;

  void (*flush)(GLContext&) = NopRoutine;
  void (*finish)(GLContext&) = NopRoutine;
  // Returns when the chip has executed everything that was submitted.
  void (*waitIdle)(GLContext&) = NopRoutine;

  // Runs after the current colour changed, so that colour material can follow it.
  void (*colorChanged)(GLContext&) = NopRoutine;

  // Primitives that do not go to the chip: software rasterizer, feedback or selection.
  void (*point)(GLContext&, Vertex&) = NopRoutine;
  void (*line)(GLContext&, Vertex&, Vertex&) = NopRoutine;
  void (*triangle)(GLContext&, Vertex&, Vertex&, Vertex&) = NopRoutine;
  Vertex* provokingVertex = nullptr;  // whose colours a flat-shaded primitive takes

  // A fragment's way into the draw buffers, with and without the fragment tests; see FragPickStoreProcs.
  void (*fragStore)(GLContext&, ColorBuffer&, const Fragment&) = NopRoutine;
  void (*plainStore)(GLContext&, ColorBuffer&, const Fragment&) = NopRoutine;
};

}  // namespace qm
