// The inside of the machine: its subsystems, and the one lock around them.
#pragma once

#include <mutex>

#include "sim/config.h"
#include "sim/ddraw/direct_draw.h"
#include "sim/faults.h"
#include "sim/kernel/kernel.h"
#include "sim/thread_sanitizer.h"
#include "sim/win32/desktop.h"
#include "sim/win32/gdi.h"
#include "sim/win32/heap.h"
#include "sim/win32/process.h"

namespace sim {

struct System {
  explicit System(const MachineConfig& machineConfig)
      : config(machineConfig), desktop(config.display), kernel(config) {}

  const MachineConfig config;
  std::recursive_mutex mutex;
  Faults faults;
  Heap heap;
  Process process;
  Desktop desktop;
  Gdi gdi;
  Kernel kernel;
  DirectDraw directDraw;
};

void StartSystem(const MachineConfig& config);
void StopSystem();

// The running system, locked. The lock is never held while the driver or a window procedure runs.
class LockedSystem {
 public:
  LockedSystem();

  System* operator->() const { return &system_; }
  System& operator*() const { return system_; }

 private:
  System& system_;
  [[maybe_unused]] HiddenFromThreadSanitizer hidden_;
  std::lock_guard<std::recursive_mutex> lock_;
};

// Counts a call of kind kSystem, and says whether it has to fail.
inline bool SystemCallFails(std::string_view name) {
  return LockedSystem()->faults.Check(Call::kSystem, name).has_value();
}

}  // namespace sim
