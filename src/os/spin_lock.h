// A lock for short stretches that needs no set-up and no handle. It is not recursive.
#pragma once

#include <cstdint>

#include "os/cpu.h"
#include "os/win32.h"

namespace qm {

struct SpinLock {
  uint32_t held = 0;
};

class [[nodiscard]] SpinGuard {
 public:
  explicit SpinGuard(SpinLock& lock) : lock_(lock) {
    while (!CompareExchange(lock.held, 0, 1)) Sleep(0);
  }
  ~SpinGuard() { AtomicStore(lock_.held, 0); }
  SpinGuard(const SpinGuard&) = delete;
  SpinGuard& operator=(const SpinGuard&) = delete;

 private:
  SpinLock& lock_;
};

}  // namespace qm
