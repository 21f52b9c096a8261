/*
 * Runs the simulated machine from outside: starts and stops the system, loads the driver, handles
 * windows, changes modes and reads the screen. A message can run driver code, so the sending
 * thread is first attached to the loaded driver, and afterwards no lock may be held. Shared state
 * is reached through LockedSystem, which is released before a message goes out. Whatever the
 * driver still owns after an unload is counted in a census and reported.
 */
#include "sim/machine.h"

#include <utility>

#include "os/cpu.h"
#include "sim/loader/driver.h"
#include "sim/misuse.h"
#include "sim/runtime/pixel_formats.h"
#include "sim/runtime/runtime.h"
#include "sim/system.h"

namespace sim {
namespace {

// A message may run the driver's procedure, which needs a thread that the driver knows.
void PrepareThreadForMessages() {
  if (Driver::IsLoaded()) Driver::Loaded().AttachThread();
}

void BroadcastFromSystem(UINT message, WPARAM wParam, LPARAM lParam = 0) {
  PrepareThreadForMessages();
  Broadcast(message, wParam, lParam);
  ExpectNoLocksHeld("a broadcast");
}

// Takes the system so that the caller holds the lock, which it must keep for as long as it uses
// the reference.
Window& LiveWindow(System& system, HWND handle) {
  Window* window = system.desktop.Find(handle);
  if (!window) ReportFatal("the application uses window %p, which is closed", static_cast<void*>(handle));
  return *window;
}

HWND AddApplicationWindow(const WindowConfig& config, int pixelFormat) {
  LockedSystem system;
  const HWND handle = system->desktop.Add(
      {.parent = config.parent, .className = config.className, .rect = config.rect, .procedure = ApplicationProcedure});
  // The device context names its window, so the window has to be added first and gets the context
  // afterwards.
  LiveWindow(*system, handle).dc =
      system->gdi.Add<HDC>(Owner::kOthers, DeviceContext{.window = handle, .pixelFormat = pixelFormat});
  // Only a top-level window takes the foreground here, and only while no window has it. No focus
  // message is sent.
  if (!system->desktop.foreground && !config.parent) system->desktop.foreground = handle;
  return handle;
}

// Drains the queue so that drawing already submitted is in the pixels. They are the screen itself,
// not a copy, so the caller keeps the system locked while using them.
const Pixels& FinishedScreen(System& system) {
  system.kernel.queue.Drain();
  return system.kernel.memory.Primary().pixels;
}

// `contextsAlive` excuses what contexts own, but nothing that points into the driver's code.
void ExpectNothingLeft(Machine& machine, bool contextsAlive) {
  Census left = machine.TakeCensus();
  if (contextsAlive) {
    // A census of 3 memory blocks and 1 window class is cut down to the window class.
    left = {.windows = left.windows, .windowClasses = left.windowClasses, .subclassedWindows = left.subclassedWindows};
  }
  if (left != Census{}) ReportMisuse("the unloaded driver has left behind: %s", left.Describe().c_str());
  // The lock word has to be 0 even when contexts were left alive.
  const uint32_t lockBits = qm::AtomicLoad(machine.LockPage().lockBits);
  if (lockBits != 0) ReportMisuse("the unloaded driver has left the lock word at %u", lockBits);
}

}  // namespace

std::string Census::Describe() const {
  // The order here is the order in the report. A count without an entry would never show up in it.
  const std::pair<int, const char*> counts[] = {
      {blocks, "memory blocks"},
      {syncObjects, "locks"},
      {threadSlots, "thread-local slots"},
      {registryKeys, "registry keys"},
      {deviceContexts, "device contexts"},
      {gdiObjects, "GDI objects"},
      {windows, "windows"},
      {windowClasses, "window classes"},
      {subclassedWindows, "subclassed windows"},
      {directDrawObjects, "DirectDraw objects"},
      {surfaces, "surfaces"},
      {clippers, "clippers"},
      {depthBlocks, "depth blocks"},
      {firstHeapBlocks, "first-heap blocks"},
      {secondHeapBlocks, "second-heap blocks"},
      {sharedInfos, "shared informations"},
      {lockPages, "lock pages"},
      {hwContexts, "hardware contexts"},
  };
  std::string text;
  for (const auto& [count, name] : counts) {
    // Two blocks and one surface give "2 memory blocks, 1 surfaces".
    if (count != 0) text += (text.empty() ? "" : ", ") + std::to_string(count) + " " + name;
  }
  return text.empty() ? "nothing" : text;
}

Machine::Machine(const MachineConfig& config) {
  StartSystem(config);
  if (config.loadDriver && !LoadDriver()) ReportFatal("the driver refuses to load");
}

Machine::~Machine() {
  // Comes first, so that faults set up earlier do not strike the calls that tear the machine down.
  faults().Clear();
  if (Driver::IsLoaded()) {
    // Goes before the unload: with no context left alive, Unload gives 0 and the whole census has
    // to be empty.
    DeleteRemainingContexts();
    UnloadDriver();
  }
  StopSystem();
}

bool Machine::LoadDriver() {
  const bool loaded = Driver::Load();
  // Load has already sent the detach and deleted the driver, so a refusal is held to the same rule
  // as an unload, with no contexts to excuse anything.
  if (!loaded) ExpectNothingLeft(*this, false);
  return loaded;
}

void Machine::UnloadDriver() {
  // Queued commands may still refer to memory that the driver frees when it detaches.
  LockedSystem()->kernel.queue.Drain();
  ForgetContexts();
  // The argument is evaluated first, so the driver is gone by the time the census is taken.
  ExpectNothingLeft(*this, Driver::Unload() > 0);
}

Driver& Machine::driver() { return Driver::Loaded(); }

HWND Machine::OpenWindow(const WindowConfig& config) {
  return AddApplicationWindow(config, PixelFormatIndex(config.format));
}

HWND Machine::Cover(const Rect& rect, const std::string& className) {
  // Format 0 means none, as Windows numbers pixel formats from 1.
  return AddApplicationWindow({.rect = rect, .className = className}, 0);
}

void Machine::CloseWindow(HWND window) {
  // DestroyWindow sends its messages itself and not through Send, so the preparation and the check
  // are done here.
  PrepareThreadForMessages();
  DestroyWindow(window);
  ExpectNoLocksHeld("WM_DESTROY");
}

void Machine::MoveWindow(HWND window, const Rect& rect) {
  WINDOWPOS position{window, nullptr, rect.x, rect.y, rect.width, rect.height, 0};
  // A child's position is relative to its parent: moving it to x 150 on the screen, with the
  // parent at 100, gives 50.
  if (const HWND parent = GetParent(window)) {
    position.x -= WindowRect(parent).x;
    position.y -= WindowRect(parent).y;
  }
  Send(window, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&position));
  // Moves to rect, so what a procedure writes into position on the first message reaches only the
  // second one.
  LockedSystem()->desktop.Move(window, rect);
  Send(window, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&position));
}

void Machine::Raise(HWND window) { LockedSystem()->desktop.Raise(window); }

void Machine::Focus(HWND window) {
  // The foreground has changed before either message goes out, so both procedures already see the
  // new window there.
  const HWND previous = std::exchange(LockedSystem()->desktop.foreground, window);
  if (previous == window) return;
  Send(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window));
  Send(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous));
}

intptr_t Machine::Send(HWND window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  PrepareThreadForMessages();
  const LRESULT result = Deliver(window, message, wParam, lParam);
  ExpectNoLocksHeld("a window message");
  return result;
}

HDC Machine::Dc(HWND window) { return LiveWindow(*LockedSystem(), window).dc; }

HDC Machine::MemoryDc(int width, int height, const PixelFormat& format) {
  LockedSystem system;
  // The bitmap has the depth of the display mode, whatever the format asks for.
  const auto bits = static_cast<WORD>(system->kernel.memory.Mode().bits);
  const auto bitmap =
      system->gdi.Add<HGDIOBJ>(Owner::kOthers, Bitmap({sizeof(BITMAPINFOHEADER), width, height, 1, bits}));
  return system->gdi.Add<HDC>(Owner::kOthers, DeviceContext{.bitmap = bitmap, .pixelFormat = PixelFormatIndex(format)});
}

Rect Machine::WindowRect(HWND window) { return LiveWindow(*LockedSystem(), window).rect; }

std::vector<uint32_t> Machine::Messages(HWND window) { return LiveWindow(*LockedSystem(), window).messages; }

// False while another procedure, such as a subclassing one, is in place.
bool Machine::HasOwnProcedure(HWND window) {
  return LiveWindow(*LockedSystem(), window).procedure == ApplicationProcedure;
}

HWND Machine::FindWindow(const std::string& className) {
  LockedSystem system;
  const auto found = std::ranges::find(system->desktop.windows(), className, &Window::className);
  return found == system->desktop.windows().end() ? nullptr : found->handle;
}

void Machine::ChangeMode(const DisplayMode& mode) {
  // Locks for itself and raises the count of losses, so a mode change raises both counters.
  LoseSurfaces();
  {
    LockedSystem system;
    ++system->directDraw.modeChanges;
    system->kernel.memory.SetMode(mode);
    system->desktop.Resize(mode);
  }
  // For 640 x 480 the last argument is 480 * 65536 + 640 = 31457920.
  BroadcastFromSystem(WM_DISPLAYCHANGE, mode.bits, mode.height << 16 | mode.width);
}

void Machine::LoseSurfaces() {
  LockedSystem system;
  system->kernel.LoseChipState();
  ++system->directDraw.losses;
}

void Machine::Suspend() {
  // Sent while the chip still has its state, which is lost only once every procedure has returned.
  BroadcastFromSystem(WM_POWERBROADCAST, PBT_APMSUSPEND);
  LockedSystem()->kernel.LoseChipState();
}

void Machine::Resume() { BroadcastFromSystem(WM_POWERBROADCAST, PBT_APMRESUMESUSPEND); }

Image Machine::Screen() {
  LockedSystem system;
  const Pixels& screen = FinishedScreen(*system);
  return CapturePixels(screen, {0, 0, screen.width, screen.height});
}

Image Machine::WindowImage(HWND window) {
  LockedSystem system;
  // The pixels come from the screen, so anything that covers the window is in the image.
  // WindowRect locks the system a second time, so the lock has to allow nesting.
  return CapturePixels(FinishedScreen(*system), WindowRect(window)).Flipped();
}

void Machine::FillScreen(uint32_t rawPixel) {
  LockedSystem system;
  const Pixels& screen = FinishedScreen(*system);
  FillPixels(screen, Region(screen.Extent()), rawPixel);
}

void Machine::LeaveVideoMemory(uint32_t firstHeapBytes, uint32_t secondHeapBytes) {
  LockedSystem system;
  // Overwrites only the counts of free bytes; existing blocks stay. A later SetMode adjusts the
  // first count by the change in the screen's size.
  system->kernel.memory.HeapOf(ChipHeap::kFirst).freeBytes = firstHeapBytes;
  system->kernel.memory.HeapOf(ChipHeap::kSecond).freeBytes = secondHeapBytes;
}

// The spans point at the blocks themselves, and the system is no longer locked once this returns.
std::vector<std::span<const std::byte>> Machine::TextureBlocks() { return LockedSystem()->kernel.TextureBlocks(); }

void Machine::SetHardwareActive(bool active) { LockedSystem()->kernel.hardwareActive = active; }

// The reference outlives the lock, so lockBits is read and changed with atomic operations.
qm::SharedLockPage& Machine::LockPage() { return LockedSystem()->kernel.LockPage(); }

int Machine::Escapes(qm::EscapeCode code) { return LockedSystem()->kernel.escapeCounts[code]; }

void Machine::SetChipExecution(bool on) { LockedSystem()->kernel.queue.SetExecution(on); }

uint32_t Machine::ChipRegister(uint8_t reg) { return LockedSystem()->kernel.queue.ChipRegister(reg); }

uint64_t Machine::SubmittedWords() { return LockedSystem()->kernel.submittedWords; }

// Only the pointer is kept, so the vector has to live until another call replaces it.
void Machine::RecordSubmissions(std::vector<uint32_t>* words) { LockedSystem()->kernel.recording = words; }

Faults& Machine::faults() { return LockedSystem()->faults; }

Census Machine::TakeCensus() {
  LockedSystem system;
  // One lock covers all the counting, so the numbers belong to the same moment.
  Census census{.blocks = system->heap.BlockCount(),
                .syncObjects = static_cast<int>(system->process.locks.size()),
                .threadSlots = static_cast<int>(system->process.threadSlots.size()),
                .registryKeys = static_cast<int>(system->process.registryKeys.size()),
                .windowClasses = static_cast<int>(system->desktop.classes.size()),
                .directDrawObjects = system->directDraw.CountAlive(ComObject::Kind::kDirectDraw),
                .surfaces = system->directDraw.CountAlive(ComObject::Kind::kSurface),
                .clippers = system->directDraw.CountAlive(ComObject::Kind::kClipper)};
  for (const Window& window : system->desktop.windows()) {
    if (window.ofDriver) {
      ++census.windows;
    } else if (window.procedure != ApplicationProcedure && window.procedure != DefWindowProcA) {
      // The window is not the driver's, but its procedure is neither the application's nor the
      // default one, so it counts as still subclassed.
      ++census.subclassedWindows;
    }
  }
  system->gdi.Count(census);
  system->kernel.Count(census);
  return census;
}

}  // namespace sim
