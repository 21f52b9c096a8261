// The native build: the driver is a shared module whose imports resolve against this executable.
#include <dlfcn.h>

#include <cstring>
#include <utility>

#include "os/cpu.h"
#include "os/thread_block.h"
#include "sim/loader/module.h"
#include "sim/loader/resident_image.h"
#include "sim/misuse.h"
#include "sim/system.h"

// Each thread has its own, and ResetThreadBlock clears only the caller's.
__thread void* osThreadGlContext;

namespace sim {

Module::Module() {
  constexpr bool kResident = QM_RESIDENT_DRIVER;
  // RTLD_NOLOAD loads nothing and gives a handle only if the module is still in memory, where its
  // statics would keep their old values.
  if (!kResident && dlopen(QM_DRIVER_PATH, RTLD_NOW | RTLD_NOLOAD))
    ReportFatal("the driver's last load is still in memory");
  // With RTLD_NODELETE the module outlives dlclose, so its statics have to be put back by hand
  // below.
  handle_ = dlopen(QM_DRIVER_PATH, RTLD_NOW | RTLD_LOCAL | (kResident ? RTLD_NODELETE : 0));
  if (!handle_) ReportFatal("cannot load the driver: %s", dlerror());
  if (kResident) ResetResidentImage(handle_);
}

Module::~Module() { dlclose(handle_); }

void* Module::Export(const char* name) const {
  void* address = dlsym(handle_, name);
  if (!address) ReportFatal("the driver does not export %s", name);
  return address;
}

void Module::ResetThreadBlock() { osThreadGlContext = nullptr; }

void Module::ResumeAfterSignal(void*) {}

// The host has no 3DNow!, and the driver would use it.
std::vector<Cpu> RunnableCpus() { return {Cpu::kPentium, Cpu::kPentium2, Cpu::kPentium3}; }

}  // namespace sim

// Answers for the configured processor, not for the host. A leaf that it does not know gives false
// with the registers zeroed; without CPUID they are left alone.
bool osCpuid(uint32_t leaf, uint32_t registers[4]) {
  using sim::Cpu;
  constexpr uint32_t kCmov = 1u << 15, kMmx = 1u << 23, kSse = 1u << 25, k3DNow = 1u << 31;
  constexpr uint32_t kExtendedFeatures = 0x80000001;
  enum { kEax, kEbx, kEcx, kEdx };

  const Cpu cpu = sim::LockedSystem()->config.cpu;
  if (cpu == Cpu::kNoCpuid) return false;
  std::memset(registers, 0, 4 * sizeof *registers);
  if (leaf == 0) {
    const char* vendor = cpu == Cpu::kAthlon ? "AuthenticAMD" : "GenuineIntel";
    registers[kEax] = 1;
    // CPUID returns the name in this order of registers: "Auth" in EBX, "enti" in EDX, "cAMD" in
    // ECX.
    for (int reg : {kEbx, kEdx, kEcx}) std::memcpy(&registers[reg], std::exchange(vendor, vendor + 4), 4);
  } else if (leaf == 1) {
    // The Pentium gets 0, the Pentium II and Athlon 0x808000, the Pentium III 0x2808000.
    registers[kEdx] = (cpu == Cpu::kPentium ? 0 : kCmov | kMmx) | (cpu == Cpu::kPentium3 ? kSse : 0);
  } else if (leaf == kExtendedFeatures && cpu == Cpu::kAthlon) {
    registers[kEdx] = k3DNow;
  } else {
    return false;
  }
  return true;
}
