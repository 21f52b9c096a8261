// The processor's identification, and the locked instructions that words shared between processes need.
#pragma once

#include <cstdint>

#ifdef _WIN32
#include <cpuid.h>
#else
// The simulated machine answers in place of the host. Returns false for a processor without CPUID.
extern "C" __attribute__((visibility("default"))) bool osCpuid(uint32_t leaf, uint32_t registers[4]);
#endif

namespace qm {

struct CpuidResult {
  uint32_t eax = 0, ebx = 0, ecx = 0, edx = 0;
};

// All zero when the processor has no CPUID instruction (the ID bit of EFLAGS cannot be changed) or no such leaf.
inline CpuidResult Cpuid(uint32_t leaf) {
  uint32_t r[4] = {};
#ifdef _WIN32
  const bool answered = __get_cpuid(leaf, &r[0], &r[1], &r[2], &r[3]);
#else
  const bool answered = osCpuid(leaf, r);
#endif
  return answered ? CpuidResult{r[0], r[1], r[2], r[3]} : CpuidResult{};
}

inline uint32_t AtomicLoad(const uint32_t& word) { return __atomic_load_n(&word, __ATOMIC_ACQUIRE); }

inline void AtomicStore(uint32_t& word, uint32_t value) { __atomic_store_n(&word, value, __ATOMIC_RELEASE); }

// Stores `desired` if the word holds `expected`, and says whether it did.
[[nodiscard]] inline bool CompareExchange(uint32_t& word, uint32_t expected, uint32_t desired) {
  return __atomic_compare_exchange_n(&word, &expected, desired, false, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE);
}

// Sets the bit, and says whether it was set before.
[[nodiscard]] inline bool TestAndSet(uint32_t& word, uint32_t bit) {
  return (__atomic_fetch_or(&word, bit, __ATOMIC_ACQ_REL) & bit) != 0;
}

inline void AtomicClear(uint32_t& word, uint32_t bits) { __atomic_fetch_and(&word, ~bits, __ATOMIC_RELEASE); }

}  // namespace qm
