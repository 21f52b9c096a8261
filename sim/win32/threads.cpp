// Thread ids, yielding, mutexes and critical sections.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <thread>

#include "os/cpu.h"
#include "os/win32.h"
#include "sim/handle.h"
#include "sim/misuse.h"
#include "sim/system.h"

namespace sim {
namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t kMostLocksHeld = 64;
// The locks that this thread holds, in the first locksHeldCount places. A lock taken twice is
// listed twice.
thread_local const ThreadLock* locksHeld[kMostLocksHeld];
thread_local size_t locksHeldCount;

// Returns with the system unlocked, so that a thread can block in Take while the holder gets
// through here to release. The pointer stays good until DeleteLock erases the entry, as map
// elements do not move.
ThreadLock* FindLock(const void* key, const char* call) {
  LockedSystem system;
  const auto found = system->process.locks.find(key);
  if (found != system->process.locks.end()) return &found->second;
  ReportMisuse("%s on %p, which is not a live lock", call, key);
  return nullptr;
}

bool DeleteLock(const void* key, const char* call) {
  const ThreadLock* lock = FindLock(key, call);
  if (!lock) return false;
  // The list belongs to the calling thread, so a lock held by another thread is not noticed here.
  if (std::count(locksHeld, locksHeld + locksHeldCount, lock)) ReportFatal("%s on a lock that is held", call);
  return LockedSystem()->process.locks.erase(key);
}

// The driver waits for the hardware lock without limit. This turns a hang into a message.
void WatchHardwareLock() {
  constexpr Clock::duration kPatience = std::chrono::seconds(10), kBreak = std::chrono::milliseconds(500);
  thread_local Clock::time_point waitingSince, lastYield;
  thread_local uint64_t wordsAtLastYield;

  LockedSystem system;
  const uint32_t lockBits = qm::AtomicLoad(system->kernel.LockPage().lockBits);
  const uint64_t words = system->kernel.submittedWords;
  const Clock::time_point now = Clock::now();
  // The wait counts from the last sign of progress: a free lock word, newly submitted words, or a
  // pause of more than 500 ms between yields, which means the thread was busy elsewhere. A thread
  // that yields every 100 ms and sees none of these is stopped once 10 seconds have passed.
  if (lockBits == 0 || words != wordsAtLastYield || now - lastYield > kBreak) waitingSince = now;
  lastYield = now;
  wordsAtLastYield = words;
  if (now - waitingSince > kPatience) ReportFatal("the lock word stays at %u while a thread waits", lockBits);
}

}  // namespace

void ThreadLock::Take() {
  // Nested takes by one thread succeed on the recursive mutex and use up a place each, so this
  // also keeps the write below inside the array.
  if (locksHeldCount == kMostLocksHeld) ReportFatal("a lock is taken again and again, and never dropped");
  mutex_.lock();
  // Recorded only once the mutex is ours; a thread still waiting does not count as a holder.
  locksHeld[locksHeldCount++] = this;
}

bool ThreadLock::Drop() {
  const ThreadLock** end = locksHeld + locksHeldCount;
  // Removes one entry, so a lock taken twice remains listed until its second Drop. The last entry
  // fills the gap and the order is not kept: dropping A from A, B, C leaves C, B.
  const ThreadLock** held = std::find(locksHeld, end, this);
  if (held == end) {
    ReportMisuse("a thread drops a lock that it does not hold");
    return false;
  }
  *held = locksHeld[--locksHeldCount];
  mutex_.unlock();
  return true;
}

void ExpectNoLocksHeld(const char* after) {
  if (locksHeldCount != 0) ReportMisuse("a mutex or critical section is still held after %s", after);
}

}  // namespace sim

using namespace sim;

DWORD WINAPI GetCurrentThreadId() {
  static std::atomic<DWORD> last = 0x100;
  // Each thread draws its id on its first call and keeps it: the first gets 0x104, the next 0x108.
  // The atomic addition keeps two threads from drawing the same one.
  thread_local const DWORD id = last += 4;
  return id;
}

// Nothing here takes time to settle, so no sleep is longer than a yield.
void WINAPI Sleep(DWORD) {
  // A thread that waits for the hardware lock passes through here on each round, which makes this
  // the place to notice a hang.
  WatchHardwareLock();
  std::this_thread::yield();
}

// The caller must hold the system lock, as the slot set is read without taking it.
bool IsThreadSlot(const System& system, DWORD slot, const char* call) {
  if (system.process.threadSlots.contains(slot)) return true;
  ReportMisuse("%s: %u is not an allocated thread-local slot", call, slot);
  return false;
}

DWORD WINAPI TlsAlloc() {
  if (SystemCallFails("TlsAlloc")) return TLS_OUT_OF_INDEXES;
  LockedSystem system;
  // Incremented before use, so the first slot is 1.
  const DWORD slot = ++system->process.lastThreadSlot;
  system->process.threadSlots.insert(slot);
  return slot;
}

BOOL WINAPI TlsFree(DWORD slot) {
  LockedSystem system;
  if (!IsThreadSlot(*system, slot, "TlsFree")) return FALSE;
  system->process.threadSlots.erase(slot);
  // Drops the values of all threads for this slot; the key is the pair of thread id and slot.
  std::erase_if(system->process.threadValues, [slot](const auto& entry) { return entry.first.second == slot; });
  return TRUE;
}

void* WINAPI TlsGetValue(DWORD slot) {
  LockedSystem system;
  if (!IsThreadSlot(*system, slot, "TlsGetValue")) return nullptr;
  // A slot that this thread has not set yields null, without a report.
  const auto value = system->process.threadValues.find({GetCurrentThreadId(), slot});
  return value != system->process.threadValues.end() ? value->second : nullptr;
}

BOOL WINAPI TlsSetValue(DWORD slot, void* value) {
  LockedSystem system;
  if (!IsThreadSlot(*system, slot, "TlsSetValue")) return FALSE;
  system->process.threadValues[{GetCurrentThreadId(), slot}] = value;
  return TRUE;
}

HANDLE WINAPI CreateMutexA(void*, BOOL owned, LPCSTR name) {
  if (owned || name) ReportMisuse("CreateMutexA: only unowned, unnamed mutexes are modelled");
  if (SystemCallFails("CreateMutexA")) return nullptr;
  LockedSystem system;
  const auto handle = NewHandle<HANDLE>();
  // Built in place, because a ThreadLock contains a mutex and can be neither copied nor moved.
  system->process.locks.try_emplace(handle);
  return handle;
}

// The timeout is ignored and the wait has no limit. The system lock is free by the time Take
// blocks.
DWORD WINAPI WaitForSingleObject(HANDLE mutex, DWORD) {
  ThreadLock* lock = FindLock(mutex, "WaitForSingleObject");
  if (!lock) return WAIT_FAILED;
  lock->Take();
  return WAIT_OBJECT_0;
}

BOOL WINAPI ReleaseMutex(HANDLE mutex) {
  ThreadLock* lock = FindLock(mutex, "ReleaseMutex");
  // FALSE for an unknown handle as well as for a mutex that this thread does not hold; either is
  // reported.
  return lock && lock->Drop();
}

BOOL WINAPI CloseHandle(HANDLE mutex) { return DeleteLock(mutex, "CloseHandle"); }

void WINAPI InitializeCriticalSection(CRITICAL_SECTION* section) {
  // The section's address is the key and its contents are not touched. A second setup leaves the
  // existing lock as it was.
  if (!LockedSystem()->process.locks.try_emplace(section).second) ReportMisuse("a critical section is set up twice");
}

void WINAPI DeleteCriticalSection(CRITICAL_SECTION* section) { DeleteLock(section, "DeleteCriticalSection"); }

void WINAPI EnterCriticalSection(CRITICAL_SECTION* section) {
  // Taking it again on the same thread succeeds, and needs as many calls to LeaveCriticalSection.
  if (ThreadLock* lock = FindLock(section, "EnterCriticalSection")) lock->Take();
}

void WINAPI LeaveCriticalSection(CRITICAL_SECTION* section) {
  if (ThreadLock* lock = FindLock(section, "LeaveCriticalSection")) lock->Drop();
}
