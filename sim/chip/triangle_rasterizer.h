// Culls triangles, finds the pixels that they cover inside the scissor rectangle, and interpolates their vertices.
#pragma once

#include <optional>

#include "sim/chip/pixel_pipeline.h"
#include "sim/chip/primitive_assembler.h"

namespace sim {

// Valid while no register and no allocation changes.
class TriangleRasterizer {
 public:
  TriangleRasterizer(const RegisterFile& registers, ChipBus& bus) : registers_(registers), bus_(bus) {}

  void Draw(ChipTriangle triangle);

 private:
  const RegisterFile& registers_;
  ChipBus& bus_;
  std::optional<PixelPipeline> pipeline_;  // Set up for the first triangle that may cover a pixel.
};

}  // namespace sim
