// What the driver knows of the process that it is loaded into, and the calling thread's current context.
#pragma once

#include <cstdint>

#include "os/win32.h"

namespace qm {

struct GLContext;

struct OsVersion {
  uint32_t platformId = 0;
  uint32_t major = 0;
  uint32_t minor = 0;

  bool IsNt() const { return platformId == VER_PLATFORM_WIN32_NT; }
  bool AtLeast(uint32_t wantedMajor, uint32_t wantedMinor) const {
    return major != wantedMajor ? major > wantedMajor : minor >= wantedMinor;
  }
};

// Written at process attach, and constant from then on.
struct Process {
  HINSTANCE instance = nullptr;
  OsVersion os;
  GLContext* defaultContext = nullptr;  // current on every thread that has no other; its entries do nothing
  // The first holds nothing but null; the second holds each thread's `threadBlock`, a zeroed word of its own.
  DWORD threadSlots[2] = {TLS_OUT_OF_INDEXES, TLS_OUT_OF_INDEXES};
};

extern constinit Process process;

[[nodiscard]] bool IcdProcessAttach(HINSTANCE instance);
bool IcdProcessDetach();

// False only when the thread's block cannot be had.
[[nodiscard]] bool IcdThreadSetup();
void IcdThreadCleanup();

// Sets the thread up first if it is older than the driver and so never saw a thread attach.
GLContext& IcdGetCurrentContext();
void IcdSetCurrentContext(GLContext& ctx);

void IcdSetOsGeneration(GLContext& ctx);

}  // namespace qm
