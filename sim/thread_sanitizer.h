// The driver calls the machine all the time. If the thread sanitizer saw the machine's one lock, it would take every
// such call for synchronisation, which no real system promises, and would miss most of the driver's races.
#pragma once

#ifdef __SANITIZE_THREAD__
extern "C" {
void AnnotateIgnoreSyncBegin(const char* file, int line);
void AnnotateIgnoreSyncEnd(const char* file, int line);
void AnnotateIgnoreWritesBegin(const char* file, int line);
void AnnotateIgnoreWritesEnd(const char* file, int line);
}
#endif

namespace sim {

// While it lasts, the sanitizer sees neither this thread's locks nor its reads and writes.
class HiddenFromThreadSanitizer {
 public:
#ifdef __SANITIZE_THREAD__
  HiddenFromThreadSanitizer() {
    AnnotateIgnoreWritesBegin(__FILE__, __LINE__);
    AnnotateIgnoreSyncBegin(__FILE__, __LINE__);
  }
  ~HiddenFromThreadSanitizer() {
    AnnotateIgnoreSyncEnd(__FILE__, __LINE__);
    AnnotateIgnoreWritesEnd(__FILE__, __LINE__);
  }
#endif
};

}  // namespace sim
