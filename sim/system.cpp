/*
 * Owns the one running System between StartSystem and StopSystem. A second start, or a
 * LockedSystem without a machine, is fatal.
 */
#include "sim/system.h"

#include "sim/misuse.h"

namespace sim {
namespace {

System* running = nullptr;

System& RunningSystem() {
  if (!running) ReportFatal("no machine is running");
  return *running;
}

}  // namespace

void StartSystem(const MachineConfig& config) {
  if (running) ReportFatal("a machine is running already");
  running = new System(config);
}

void StopSystem() {
  delete running;
  running = nullptr;
}

// hidden_ is constructed between these two, so the sanitizer misses the locking.
LockedSystem::LockedSystem() : system_(RunningSystem()), lock_(system_.mutex) {}

}  // namespace sim
