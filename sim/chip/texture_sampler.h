// One stage's view of its texture: level of detail, wrapping and filtering.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "sim/chip/chip.h"
#include "sim/chip/register_file.h"
#include "sim/chip/shade.h"
#include "sim/chip/texture_tiling.h"

namespace sim {

// Homogeneous texture coordinates, which are linear on the screen.
struct TexPoint {
  double sw = 0, tw = 0, w = 0;
};

// The coordinates at a pixel, and how they change to the next one.
struct TexFootprint {
  TexPoint at, perColumn, perRow;
};

class TextureSampler {
 public:
  // Faults on meaningless register values, and on an address outside every block.
  TextureSampler(const RegisterFile& registers, unsigned stage, ChipBus& bus);

  Shade Sample(const TexFootprint& footprint) const;

 private:
  double LevelOfDetail(const TexFootprint& footprint) const;
  Shade SampleLevel(size_t index, double s, double t) const;
  Shade Fetch(const TiledLevel& level, double x, double y) const;

  qm::CardFormat format_;
  qm::FilterCode filter_;
  bool clampS_, clampT_;
  double bias_;
  std::vector<TiledLevel> levels_;
  std::span<const std::byte> memory_, palette_;
};

}  // namespace sim
