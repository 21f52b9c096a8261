// The slot of the thread block that the OpenGL runtime reserves for the driver's current context.
#pragma once

#include "os/calling_convention.h"

#if defined(_WIN32)

namespace qm {

inline constexpr unsigned kContextSlotOffset = 0xBF0;

QM_INLINE void* ReadContextSlot() {
  void* context;
  asm volatile("movl %%fs:%c1, %0" : "=r"(context) : "i"(kContextSlotOffset));
  return context;
}

QM_INLINE void WriteContextSlot(void* context) {
  asm volatile("movl %0, %%fs:%c1" : : "r"(context), "i"(kContextSlotOffset) : "memory");
}

}  // namespace qm

#else

extern "C" [[gnu::visibility("default"), gnu::tls_model("initial-exec")]] __thread void* osThreadGlContext;

namespace qm {

QM_INLINE void* ReadContextSlot() { return osThreadGlContext; }
QM_INLINE void WriteContextSlot(void* context) { osThreadGlContext = context; }

}  // namespace qm

#endif
