// The card's memory: the screen, the other surfaces, and the two heaps.
#pragma once

#include <cstdint>
#include <list>

#include "sim/chip/chip.h"
#include "sim/config.h"
#include "sim/kernel/aperture.h"
#include "sim/kernel/block_heap.h"
#include "sim/kernel/surface.h"

namespace sim {

class VideoMemory {
 public:
  explicit VideoMemory(const MachineConfig& config);

  const DisplayMode& Mode() const { return mode_; }
  // The screen turns black. The other surfaces stay, for the driver to free.
  void SetMode(const DisplayMode& mode);

  const Surface& Primary() const { return surfaces_.front(); }
  // Null when there is no room for it, or no aperture window.
  const Surface* CreateSurface(uint32_t width, uint32_t height, uint32_t bytesPerPixel);
  void DestroySurface(const Surface& surface);
  const Surface* SurfaceAround(uint32_t offset) const;

  BlockHeap& HeapOf(ChipHeap heap) { return heap == ChipHeap::kFirst ? firstHeap_ : secondHeap_; }

  Aperture aperture;

 private:
  uint32_t FreeWindow() const;

  DisplayMode mode_;
  BlockHeap firstHeap_, secondHeap_;
  std::list<Surface> surfaces_;
};

}  // namespace sim
