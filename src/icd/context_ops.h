// The operations through which the window layer drives a context.
#pragma once

#include <cstdint>

#include "icd/buffer_object.h"
#include "icd/capabilities.h"

namespace qm {

struct DispatchTable;
struct GLContext;

// How the kernel driver packs a card address into a word.
struct AddressFormat {
  uint32_t mask;
  uint32_t pitchShift;
  uint32_t addressShift;
};

struct GLContextOps {
  bool (*destroy)(GLContext&);
  bool (*loseCurrent)(GLContext&);
  bool (*makeCurrent)(GLContext&, Capabilities drawableFlags);
  bool (*shareLists)(GLContext&, GLContext& source);
  void (*copyAttributes)(GLContext&, const GLContext& source, uint32_t mask);
  bool (*resize)(GLContext&, int32_t width, int32_t height);
  DispatchTable& (*dispatchBlock)(GLContext&);
  bool (*rebindBuffers)(GLContext&, DrawableCore&, int32_t width, int32_t height);
  void (*getSurfaceInfo)(GLContext&, BufferBit, BufferObject& out);
  void (*setCapFlags)(GLContext&, Capabilities, bool set);
  AddressFormat (*getAddressFormat)(const GLContext&);
};

}  // namespace qm
