// Texture environments as the words of the chip's combiners.
#pragma once

#include <cstdint>
#include <optional>

#include "api/gl_types.h"
#include "wire/registers.h"

namespace qm {

struct TexEnvRecord;

// By stage: the colour and the alpha that come in go out.
inline constexpr uint32_t kPassThroughCombine[kTexStageCount]{0x00850405, 0x00870407};

struct CombinerSetup {
  uint32_t combine = 0;   // without the scale
  uint32_t operands = 0;  // the operand bits of the sampling word
  bool usesConstant = false;
  // GL_BLEND on the first stage needs the second one too, with this word and the same texture.
  std::optional<uint32_t> secondStage;
};

// None when the stage cannot work that environment. `oldCombine` is the word that the stage has now.
std::optional<CombinerSetup> HwCombinerFor(const TexEnvRecord& env, GLenum baseFormat, unsigned stage,
                                           uint32_t oldCombine);

// The value of RegEnvColor.
uint32_t HwEnvColorWord(const TexEnvRecord& env);

}  // namespace qm
