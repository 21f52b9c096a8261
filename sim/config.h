// What a test can choose about the simulated machine and its windows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "os/handles.h"

namespace sim {

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;

  bool operator==(const Rect&) const = default;
};

struct DisplayMode {
  int width = 800, height = 600;
  int bits = 32;  // 8, 16 (5-6-5), 24 or 32
};

struct SystemVersion {
  uint32_t platform, majorVersion, minorVersion, build;
};

inline constexpr SystemVersion kWin32s{0, 3, 10, 0};
inline constexpr SystemVersion kWindows95{1, 4, 0, 950};
inline constexpr SystemVersion kWindows98{1, 4, 10, 1998};
inline constexpr SystemVersion kWindowsNt4{2, 4, 0, 1381};
inline constexpr SystemVersion kWindows2000{2, 5, 0, 2195};

enum class Cpu {
  kNoCpuid,
  kPentium,   // x87 only
  kPentium2,  // MMX and CMOV
  kPentium3,  // and SSE
  kAthlon,    // MMX and 3DNow!
};

// The processors on which this build can run the driver. The DLL asks the real one, so for it there is only that.
std::vector<Cpu> RunnableCpus();

// A string value in a key under HKEY_CURRENT_CONFIG.
struct RegistryValue {
  std::string key, name, text;
};

inline constexpr uint32_t kMegabyte = 1u << 20;

struct MachineConfig {
  DisplayMode display{};
  SystemVersion system = kWindows98;
  Cpu cpu = Cpu::kPentium3;
  uint32_t videoMemory = 32 * kMegabyte;          // the first heap, with the screen in it; at most this
  uint32_t secondHeap = 32 * kMegabyte;           // for textures only; at most this
  uint32_t largestAllocation = 1024 * kMegabyte;  // more than a 32-bit process can hope for in one piece
  std::vector<RegistryValue> registry{};
  std::string executable = "C:\\Programs\\Sample.exe";
  bool loadDriver = true;  // otherwise see Machine::LoadDriver
};

// The colour depth is always the display's.
struct PixelFormat {
  bool doubleBuffer = true;
  bool alpha = false;   // only on a 32-bit display
  int depthBits = 24;   // 0, 16 or 24
  bool stencil = true;  // 8 bits, and only together with 24 depth bits
  bool accum = false;
};

// Windows have no frame: the rectangle is the client area, in screen coordinates.
struct WindowConfig {
  Rect rect{};
  PixelFormat format{};
  std::string className = "Sample";
  HWND parent = nullptr;
};

}  // namespace sim
