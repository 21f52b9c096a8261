// A colour or depth surface in video memory.
#pragma once

#include <cstdint>
#include <memory>

#include "sim/kernel/mapping.h"
#include "sim/kernel/pixels.h"
#include "wire/aperture.h"

namespace sim {

// To the driver and the chip it is a run of tiles at `offset`. Its pixels are really kept as plain rows, as far apart
// as an aperture window shows them.
struct Surface {
  qm::TileWord Word() const { return qm::TileWord::Describing(offset, pitch, pixels.bytesPerPixel); }
  uint32_t CardBytes() const { return pitch * rows; }

  uint32_t offset = 0;
  uint32_t pitch = 0, rows = 0;  // both whole tiles
  uint32_t window = 0;           // the aperture window that describes it
  Pixels pixels;
  std::unique_ptr<MemoryFile> file;  // none for the primary
};

}  // namespace sim
