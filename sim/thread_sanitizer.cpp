/*
 * Under the thread sanitizer, this hides a thread's accesses and locks while at least one
 * HiddenFromThreadSanitizer lives on it, and lifts the cover briefly to show a heap's frees and
 * allocations. In other builds the heap functions are empty.
 */
#include "sim/thread_sanitizer.h"

#ifdef __SANITIZE_THREAD__
#include <sanitizer/tsan_interface.h>

extern "C" {
void AnnotateIgnoreSyncBegin(const char* file, int line);
void AnnotateIgnoreSyncEnd(const char* file, int line);
void AnnotateIgnoreWritesBegin(const char* file, int line);  // and reads
void AnnotateIgnoreWritesEnd(const char* file, int line);
}

namespace sim {
namespace {

// Only the outermost object hides and reveals, since LockedSystem objects can nest.
thread_local int nesting = 0;

void Hide() {
  AnnotateIgnoreWritesBegin(__FILE__, __LINE__);
  AnnotateIgnoreSyncBegin(__FILE__, __LINE__);
}

void Reveal() {
  AnnotateIgnoreSyncEnd(__FILE__, __LINE__);
  AnnotateIgnoreWritesEnd(__FILE__, __LINE__);
}

// Synchronisation announced under cover would be ignored too, so the cover is lifted around the
// call.
void Show(void (*synchronise)(void*), void* object) {
  if (nesting > 0) Reveal();
  synchronise(object);
  if (nesting > 0) Hide();
}

}  // namespace

HiddenFromThreadSanitizer::HiddenFromThreadSanitizer() {
  if (nesting++ == 0) Hide();
}

HiddenFromThreadSanitizer::~HiddenFromThreadSanitizer() {
  if (--nesting == 0) Reveal();
}

void ShowFree(void* heap) { Show(__tsan_release, heap); }
void ShowAllocation(void* heap) { Show(__tsan_acquire, heap); }

}  // namespace sim
#else
void sim::ShowFree(void*) {}
void sim::ShowAllocation(void*) {}
#endif
