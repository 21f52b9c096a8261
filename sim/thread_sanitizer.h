// The driver calls the machine all the time. If the thread sanitizer saw the machine's one lock, it would take every
// such call for synchronisation, which no real system promises, and would miss most of the driver's races.
// In other builds all of this does nothing.
#pragma once

namespace sim {

// While it lasts, the sanitizer sees neither this thread's locks nor its reads and writes.
struct HiddenFromThreadSanitizer {
#ifdef __SANITIZE_THREAD__
  HiddenFromThreadSanitizer();
  ~HiddenFromThreadSanitizer();
#endif
};

// What a heap does promise: all that came before a free also comes before a later allocation.
void ShowFree(void* heap);
void ShowAllocation(void* heap);

}  // namespace sim
