// The two texture stages and their combiners.
#pragma once

#include <array>
#include <optional>

#include "sim/chip/texture_sampler.h"

namespace sim {

using TexFootprints = std::array<TexFootprint, qm::kTexStageCount>;

class TextureStages {
 public:
  TextureStages(const RegisterFile& registers, ChipBus& bus);

  bool AnyActive() const { return stages_[0].active || stages_[1].active; }

  Shade Apply(Shade primary, const TexFootprints& footprints) const;

 private:
  struct Stage {
    bool active = false;
    uint32_t combine = 0;
    uint32_t sampling = 0;
    std::optional<TextureSampler> sampler;  // None when the stage reuses the texel of the one before.
  };

  std::array<Stage, qm::kTexStageCount> stages_;
  Shade constant_;
};

}  // namespace sim
