// What happens to a fragment: texture, specular colour, fog, alpha test, stencil, depth, blending and dither.
#pragma once

#include <optional>

#include "sim/chip/register_file.h"
#include "sim/chip/shade.h"
#include "sim/chip/surface_window.h"
#include "sim/chip/texture_stages.h"

namespace sim {

struct ChipFragment {
  uint32_t x, y;
  float z;  // 0 to 1
  Shade color;
  Shade specular;  // Its alpha is the vertex fog factor.
  TexFootprints footprints;
};

// Valid while no register and no allocation changes.
class PixelPipeline {
 public:
  // Finds the surfaces and textures that the registers put to use, and faults when one is missing.
  PixelPipeline(const RegisterFile& registers, ChipBus& bus);

  bool IsTextured() const { return textures_.AnyActive(); }

  void Process(const ChipFragment& fragment) const;

 private:
  Shade ShadeFragment(const ChipFragment& fragment) const;
  float TableFogFactor(float z) const;
  bool PassesAlphaTest(float alpha) const;
  bool PassesStencilAndDepth(const ChipFragment& fragment) const;
  uint32_t UpdateStencil(uint32_t word, qm::Field operation) const;
  Shade Blend(Shade source, Shade destination) const;
  void WriteColor(uint32_t x, uint32_t y, Shade color) const;

  const RegisterFile& registers_;
  TextureStages textures_;
  std::optional<SurfaceWindow> color_, depth_;
};

}  // namespace sim
