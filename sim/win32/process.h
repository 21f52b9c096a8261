// What the kernel keeps for the process: its locks and its open registry keys.
#pragma once

#include <map>
#include <mutex>
#include <string>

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
};

}  // namespace sim
