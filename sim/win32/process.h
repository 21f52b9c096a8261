// What the kernel keeps for the process: its locks, its thread-local slots and its open registry keys.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>

namespace sim {

// A mutex or a critical section.
class ThreadLock {
 public:
  void Take();
  // False, and a misuse, when the calling thread does not hold it.
  bool Drop();

 private:
  std::recursive_mutex mutex_;
};

// Reports a misuse if the calling thread holds a ThreadLock. `after` says what the driver has just returned from.
void ExpectNoLocksHeld(const char* after);

struct Process {
  std::map<const void*, ThreadLock> locks;          // by handle, or by the address of the critical section
  std::map<const void*, std::string> registryKeys;  // paths by handle
  std::set<uint32_t> threadSlots;                   // allocated thread-local slots; an index is never handed out twice
  uint32_t lastThreadSlot = 0;
  std::map<std::pair<uint32_t, uint32_t>, void*> threadValues;  // by thread id and slot
};

}  // namespace sim
