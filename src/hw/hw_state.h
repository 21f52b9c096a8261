// The hardware backend's share of a context.
#pragma once

#include <cstdint>

#include "hw/register_shadow.h"

namespace qm {

// What the fog table in the shadow was built from.
struct FogCache {
  uint32_t mode = 0;
  float density = 0;
  float start = 0;
  float end = 0;
  uint32_t projectionSerial = 0;
  bool reversed = false;
};

struct HwState {
  RegisterShadow shadow;
  FogCache fogCache;

  // Why the chip cannot draw. Each flag is worked out again only when its own state is dirty.
  bool stateSoftwareFlag = false;   // fixed-function state
  bool comboSoftwareFlag = false;   // a texture or a texture environment
  bool bufferSoftwareFlag = false;  // the buffers drawn to

  // Primitives go through the generic vertex record to the feedback or software procedures.
  bool softwareFallback = false;
  // Primitives are drawn once for each visible rectangle of the window.
  bool clipReplayNeeded = false;
  // The surfaces were restored, and the next validation clears them.
  bool pendingClear = false;
};

}  // namespace qm
