// The simulated machine as a test, a demo or a benchmark sees it. There is one at a time. Any thread may use it and
// sim/runtime/gl.h; the driver hears of a thread when it first calls the runtime, and again when it ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "os/handles.h"
#include "sim/config.h"
#include "sim/faults.h"
#include "sim/image.h"

namespace qm {
struct SharedLockPage;
}

namespace sim {

class Driver;  // sim/loader/driver.h

// What the driver holds at the moment.
struct Census {
  int blocks = 0;  // from GlobalAlloc
  int syncObjects = 0, threadSlots = 0, registryKeys = 0;
  int deviceContexts = 0, gdiObjects = 0, windows = 0, windowClasses = 0, subclassedWindows = 0;
  int directDrawObjects = 0, surfaces = 0, clippers = 0;
  int depthBlocks = 0, firstHeapBlocks = 0, secondHeapBlocks = 0;
  int sharedInfos = 0, lockPages = 0, hwContexts = 0;

  bool operator==(const Census&) const = default;

  // The counts that are not 0, in words.
  std::string Describe() const;
};

class Machine {
 public:
  explicit Machine(const MachineConfig& config = {});
  // Deletes the runtime's contexts, then unloads the driver.
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  // --- The driver. Each load starts with fresh statics.

  // False when DllMain refuses.
  bool LoadDriver();
  // Anything left behind is a misuse, unless contexts are still alive.
  void UnloadDriver();
  // Its exports, for going past the runtime.
  Driver& driver();

  // --- Windows. They paint nothing themselves. Messages are delivered at once, on the calling thread.

  // The new window lies on top. It takes the focus only if no window has it.
  HWND OpenWindow(const WindowConfig& config);
  // A window without a pixel format, which only hides what is under it.
  HWND Cover(const Rect& rect, const std::string& className = "Cover");
  void CloseWindow(HWND window);
  void MoveWindow(HWND window, const Rect& rect);
  void Raise(HWND window);
  void Focus(HWND window);
  intptr_t Send(HWND window, uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0);

  HDC Dc(HWND window);
  // A device context with a bitmap selected into it.
  HDC MemoryDc(int width, int height, const PixelFormat& format = {});
  Rect WindowRect(HWND window);
  // The messages that have reached the application's own procedure.
  std::vector<uint32_t> Messages(HWND window);
  bool HasOwnProcedure(HWND window);
  // The first window of this class, or null.
  HWND FindWindow(const std::string& className);

  // --- The display. Threads with a current context must be parked during these.

  // Loses every surface for good, blanks the screen and tells the windows.
  void ChangeMode(const DisplayMode& mode);
  // Loses every surface until it is restored, without a message.
  void LoseSurfaces();
  void Suspend();
  void Resume();

  // These let the chip finish what was submitted first. They do not flush the driver.
  Image Screen();
  // The screen under the client area, in GL's coordinates.
  Image WindowImage(HWND window);
  void FillScreen(uint32_t rawPixel);

  // --- The kernel display driver and the chip.

  // From now on the heap has this many free bytes. Blocks take whole multiples of 2048.
  void LeaveVideoMemory(uint32_t firstHeapBytes, uint32_t secondHeapBytes = 0);
  // The texture and palette blocks of both heaps, oldest first, after the chip has finished.
  std::vector<std::span<const std::byte>> TextureBlocks();
  // What the driver is told when it asks whether its hardware is active.
  void SetHardwareActive(bool active);
  qm::SharedLockPage& LockPage();
  // How many such requests were sent, refused ones included.
  int Escapes(qm::EscapeCode code);

  // With execution off, submissions are checked and dropped, and swaps and blits copy nothing.
  void SetChipExecution(bool on);
  uint32_t ChipRegister(uint8_t reg);
  uint64_t SubmittedWords();
  // Appends every submitted word to `words`, until it is called again with null.
  void RecordSubmissions(std::vector<uint32_t>* words);

  // --- Failures and leaks.

  Faults& faults();
  Census TakeCensus();
};

}  // namespace sim
