// The 32-bit build: the driver is the real QMICDNT.dll, and each thread has a real thread block at fs.
#include <asm/ldt.h>
#include <cpuid.h>
#include <dlfcn.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <mutex>

#include "sim/config.h"
#include "sim/loader/module.h"
#include "sim/loader/pe_image.h"
#include "sim/misuse.h"
#include "sim/win32/text.h"
#include "wire/escape.h"

namespace sim {
namespace {

constexpr size_t kExportCount = 14;  // those that Driver calls
constexpr const char* kSystemLibraries[] = {"kernel32.dll", "user32.dll", "gdi32.dll",
                                            "advapi32.dll", "ddraw.dll",  "msvcrt.dll"};

int* ErrnoAddress() { return &errno; }
void IgnoreMathErrorHandler(void*) {}

// The system calls are this program's own exports. The C library's functions are called as ours are.
void* ResolveImport(const std::string& library, const std::string& name) {
  if (std::ranges::none_of(kSystemLibraries, [&](const char* known) { return SameName(library, known); })) {
    ReportFatal("the DLL needs %s, which does not come with Windows", library.c_str());
  }
  if (name == "_errno") return reinterpret_cast<void*>(ErrnoAddress);
  if (name == "__setusermatherr") return reinterpret_cast<void*>(IgnoreMathErrorHandler);
  void* address = dlsym(RTLD_DEFAULT, name.c_str());
  if (!address) ReportFatal("the DLL imports %s from %s, which the machine lacks", name.c_str(), library.c_str());
  return address;
}

// The code stays mapped between loads, which saves the emulator from translating it again.
PeImage& TheDll() {
  static PeImage dll(QM_DRIVER_PATH, ResolveImport);
  return dll;
}

}  // namespace

Module::Module() : handle_(&TheDll()) {
  PeImage& dll = TheDll();
  if (dll.exports().size() != kExportCount) ReportFatal("the DLL has %zu exports", dll.exports().size());
  if (dll.entryPoint() != Export("DllMain")) ReportFatal("the DLL's entry point is not DllMain");
  dll.ResetData();
}

Module::~Module() = default;

void* Module::Export(const char* name) const {
  const auto& exports = static_cast<const PeImage*>(handle_)->exports();
  const auto found = exports.find(name);
  if (found == exports.end()) ReportFatal("the driver does not export %s", name);
  return found->second;
}

void Module::ResetThreadBlock() {
  constexpr unsigned kAnyEntry = ~0u, kUserPrivilege = 3;
  // All threads use one entry of the descriptor table, in turn: fs keeps what it was loaded with.
  static unsigned entry = kAnyEntry;
  static std::mutex entryLock;
  const std::lock_guard lock(entryLock);
  thread_local std::array<std::byte, kPageBytes> block;
  block = {};
  user_desc segment{.entry_number = entry,
                    .base_addr = qm::ToWireAddress(block.data()),
                    .limit = kPageBytes - 1,
                    .seg_32bit = 1,
                    .useable = 1};
  if (syscall(SYS_set_thread_area, &segment) != 0) ReportFatal("cannot give the thread a thread block");
  entry = segment.entry_number;
  asm volatile("movw %w0, %%fs" : : "r"(segment.entry_number << 3 | kUserPrivilege) : "memory");
}

// qemu 7.2 returns from a signal wrongly in two ways: it loses the x87 stack, and it reloads fs and gs from the table
// that all threads share. So we put the registers back ourselves.
void Module::ResumeAfterSignal(void* signalContext) {
  constexpr unsigned kNoFxsaveImage = 0xFFFF;
  const mcontext_t& saved = static_cast<ucontext_t*>(signalContext)->uc_mcontext;
  // The state as FSAVE stores it is followed by that of FXSAVE, which is right about the SSE registers.
  if (saved.fpregs->status >> 16 != kNoFxsaveImage) asm volatile("fxrstor (%0)" : : "r"(saved.fpregs + 1) : "memory");
  asm volatile("frstor (%0)" : : "r"(saved.fpregs) : "memory");

  const greg_t flags = saved.gregs[REG_EFL], instruction = saved.gregs[REG_EIP];
  greg_t* const stack = reinterpret_cast<greg_t*>(saved.gregs[REG_ESP]) - 2;
  struct {
    greg_t general[8];  // in the order of POPA
    greg_t* stack;
  } frame{{}, stack};
  for (int i = 0; i < 8; ++i) frame.general[i] = saved.gregs[REG_EDI + i];
  stack[0] = flags;
  stack[1] = instruction;
  asm volatile("movl %0, %%esp; popal; popl %%esp; popfl; ret" : : "r"(&frame) : "memory");
  __builtin_unreachable();
}

std::vector<Cpu> RunnableCpus() {
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  __get_cpuid(0, &eax, &ebx, &ecx, &edx);
  if (ebx == signature_AMD_ebx) return {Cpu::kAthlon};
  __get_cpuid(1, &eax, &ebx, &ecx, &edx);
  return {edx & bit_SSE ? Cpu::kPentium3 : Cpu::kPentium2};
}

}  // namespace sim
