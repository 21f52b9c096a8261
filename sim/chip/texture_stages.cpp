/*
 * Runs a pixel's primary colour through up to two texture stages. The constructor decodes which
 * stages are active and builds their samplers; Apply then samples and combines stage by stage,
 * feeding each result to the next as its previous colour, and scales the outcome at the end.
 * Combiner holds the inputs of one such step and works out colour and alpha separately, from the
 * same unmodified sources.
 */
#include "sim/chip/texture_stages.h"

#include "sim/chip/fault.h"

namespace sim {
namespace {

namespace combiner = qm::combiner;
namespace sampling = qm::sampling;
using qm::AlphaFunction;
using qm::ColorFunction;
using qm::SourceA;
using qm::SourceB;

// One stage's combiner at one pixel.
struct Combiner {
  // The operands are the stage's sampling word, which carries the inversion bits and factor
  // sources beside the filter settings.
  uint32_t combine, operands;
  Shade texel, primary, constant, previous;

  Shade Source(SourceA source) const {
    switch (source) {
      case SourceA::kTexture: return texel;
      case SourceA::kPrimary: return primary;
      case SourceA::kConstant: return constant;
      case SourceA::kPrevious: break;
    }
    return previous;
  }

  Shade Source(SourceB source) const {
    switch (source) {
      case SourceB::kTexture: return texel;
      case SourceB::kPrimary: return primary;
      case SourceB::kConstant: return constant;
      case SourceB::kPrevious: return previous;
    }
    Refuse("source");
  }

  Shade ColorOperand(unsigned argument, Shade value) const {
    // Replication comes before inversion, so with both bits set the operand is the inverted alpha
    // in every channel.
    if (sampling::kColorTakesAlpha[argument].Get(operands)) value = Shade::All(value.a);
    return sampling::kColorInverted[argument].Get(operands) ? value.Inverted() : value;
  }

  float AlphaOperand(unsigned argument, Shade value) const {
    return sampling::kAlphaInverted[argument].Get(operands) ? 1 - value.a : value.a;
  }

  Shade Color() const {
    const Shade x = ColorOperand(0, Source(combiner::kColorSource0.Get<SourceA>(combine)));
    const Shade y = ColorOperand(1, Source(combiner::kColorSource1.Get<SourceB>(combine)));
    switch (combiner::kColorFunction.Get<ColorFunction>(combine)) {
      case ColorFunction::kReplace: return x;
      case ColorFunction::kModulate: return x * y;
      case ColorFunction::kAdd: return x + y;
      // The sum may leave the range 0 to 1 here, as in other functions; Apply clamps only after
      // alpha is joined to it.
      case ColorFunction::kAddSigned: return x + y - Shade::All(0.5f);
      case ColorFunction::kMultiplyAdd: return x * texel + y;
      // The factor's alpha is used as it is, without the operand bits. A factor of 1 gives x, and
      // 0 gives y.
      case ColorFunction::kInterpolate: return Mix(y, x, Source(sampling::kColorFactorSource.Get<SourceA>(operands)).a);
    }
    Refuse("colour function");
  }

  float Alpha() const {
    const float x = AlphaOperand(0, Source(combiner::kAlphaSource0.Get<SourceA>(combine)));
    const float y = AlphaOperand(1, Source(combiner::kAlphaSource1.Get<SourceB>(combine)));
    switch (combiner::kAlphaFunction.Get<AlphaFunction>(combine)) {
      case AlphaFunction::kReplace: return x;
      case AlphaFunction::kModulate: return x * y;
      case AlphaFunction::kAdd: return x + y;
      case AlphaFunction::kMultiplyAdd: return x * texel.a + y;
      case AlphaFunction::kInterpolate:
        return y + (x - y) * Source(sampling::kAlphaFactorSource.Get<SourceA>(operands)).a;
    }
    Refuse("alpha function");
  }

  // Must not return: Source, Color and Alpha end with this call and have no value to give after
  // it.
  [[noreturn]] void Refuse(const char* what) const {
    throw ChipFault("the combiner word " + HexWord(combine) + " names no " + what);
  }
};

}  // namespace

TextureStages::TextureStages(const RegisterFile& registers, ChipBus& bus)
    : constant_(Shade::FromArgb(registers.Get(qm::RegEnvColor))) {
  stages_[0].active = registers.Get<bool>(qm::kTexStageActive[0]);
  stages_[1].active = registers.Get<bool>(qm::kTexStageActive[1]) && registers.Get<bool>(qm::kTexTwoStages);
  for (unsigned index = 0; index < stages_.size(); ++index) {
    Stage& stage = stages_[index];
    if (!stage.active) continue;
    stage.combine = registers.Get(qm::RegAfter(qm::RegCombine0, index));
    // This stage multiplies by the texel already fetched, so it gets no sampler. Its sampling word
    // stays 0, which leaves every inversion and alpha replication bit off.
    if (index == 1 && combiner::kColorFunction.Get<ColorFunction>(stage.combine) == ColorFunction::kMultiplyAdd)
      continue;
    stage.sampling = registers.Get(qm::RegAfter(qm::RegTexUnit0, index));
    stage.sampler.emplace(registers, index, bus);
  }
}

Shade TextureStages::Apply(Shade primary, const TexFootprints& footprints) const {
  Shade result = primary;
  // Lives outside the loop so that a stage without a sampler sees the texel of the stage before,
  // or white if that stage was inactive.
  Shade texel = Shade::All(1);
  for (unsigned index = 0; index < stages_.size(); ++index) {
    const Stage& stage = stages_[index];
    if (!stage.active) continue;
    if (stage.sampler) texel = stage.sampler->Sample(footprints[index]);
    const Combiner unit{stage.combine, stage.sampling, texel, primary, constant_, result};
    result = unit.Color().WithAlpha(unit.Alpha()).Clamped();
  }
  const auto scaleOf = [](const Stage& stage) {
    return static_cast<float>(1 << combiner::kLog2Scale.Get(stage.combine));
  };
  // The first stage's word scales colour and the second's scales alpha, which is why alpha is
  // taken from the unscaled result. An inactive stage has a word of 0 and so a scale of 1. A log2
  // of 1 turns 0.3 into 0.6, and 0.75 into 1 after clamping.
  return (result * scaleOf(stages_[0])).WithAlpha(result.a * scaleOf(stages_[1])).Clamped();
}

}  // namespace sim
