/*
 * Copies a window's back buffer to the screen under the hardware lock bits. SwapWindow takes the
 * bits, CopyToScreen drains the command queue and clips the copy to the visible region, and
 * BackBuffer turns the driver's record into pixels, from a surface in video memory or a buffer on
 * the heap.
 */
#include "sim/kernel/swap.h"

#include "os/cpu.h"
#include "sim/system.h"

namespace sim {
namespace {

// No pixels when the record is out of date, as it is after a resize or a mode change with nothing drawn since.
Pixels BackBuffer(System& system, const qm::DriverRecord& record) {
  const int bytesPerPixel = system.kernel.memory.Primary().pixels.bytesPerPixel;
  if (record.backAddress == 0 || record.backPitch == 0) return {};
  if (record.backLocation == qm::kBackBufferInVideoMemory) {
    const Surface* surface = system.kernel.memory.SurfaceAround(record.backAddress);
    // SurfaceAround also finds a surface when the address lies in its middle, so the start has to
    // match too.
    const bool matches = surface && surface->offset == record.backAddress && surface->pitch == record.backPitch &&
                         surface->pixels.bytesPerPixel == bytesPerPixel;
    return matches ? surface->pixels : Pixels{};
  }
  const std::span buffer = system.heap.FindBuffer(record.backAddress);
  const int pitch = static_cast<int>(record.backPitch);
  // At a pitch of 2560 and 2 bytes per pixel, a buffer of 1228800 bytes gives 1280 x 480.
  return {buffer.data(), pitch / bytesPerPixel, static_cast<int>(buffer.size() / pitch), bytesPerPixel, pitch};
}

void CopyToScreen(HWND handle) {
  LockedSystem system;
  Kernel& kernel = system->kernel;
  const Window* window = system->desktop.Find(handle);
  const qm::DriverRecord* record = kernel.RecordOf(handle);
  kernel.queue.Drain();
  if (!window || !record || !kernel.queue.IsExecuting()) return;
  const POINT origin{window->rect.x - static_cast<int>(record->originX),
                     window->rect.y - static_cast<int>(record->originY)};
  CopyPixels(kernel.memory.Primary().pixels, system->desktop.VisibleRegion(handle), BackBuffer(*system, *record),
             origin);
}

}  // namespace

void SwapWindow(HWND window) {
  // The system is locked for this statement only, so the wait below does not hold it.
  uint32_t& lockBits = LockedSystem()->kernel.LockPage().lockBits;
  while (!qm::CompareExchange(lockBits, 0, qm::kBothLockBits)) Sleep(0);
  CopyToScreen(window);
  qm::AtomicClear(lockBits, qm::kBothLockBits);
}

}  // namespace sim
