#include "hw/texture_stages.h"

#include <bit>
#include <span>

#include "base/rounding.h"
#include "core/context.h"
#include "core/texture/tex_obj.h"
#include "hw/texture/card_memory.h"
#include "hw/texture_env.h"

namespace qm {
namespace {

// What a stage is to do. The n-th unit in effect goes to stage n.
struct StagePlan {
  TexObj* texture;
  TexObj* palette;  // the object that holds it; null unless the texels are indices
  const TexEnvRecord* env;
  CombinerSetup combiner;
};

using StagePlans = std::span<StagePlan>;

constexpr FilterCode FilterCodeOf(GLenum minFilter) {
  switch (minFilter) {
    case GL_NEAREST: return FilterCode::kNearest;
    case GL_LINEAR: return FilterCode::kLinear;
    case GL_NEAREST_MIPMAP_NEAREST: return FilterCode::kNearestMipmapNearest;
    case GL_LINEAR_MIPMAP_NEAREST: return FilterCode::kLinearMipmapNearest;
    default: return FilterCode::kLinearMipmapLinear;
  }
}

int32_t LodBiasCode(float bias) {
  return RoundToInt(Clamp(bias, -kMaxTextureLodBias, kMaxTextureLodBias) * sampling::kLodBiasSteps);
}

[[nodiscard]] bool PlanStage(const GLContext& ctx, unsigned index, StagePlan& stage) {
  const uint32_t unit = ctx.texture.unitsInEffect[index];
  const auto [texture, palette] = ctx.texture.slots[unit].inEffect;
  if (!texture || !TexHwCanSample(*texture)) return false;

  const TexEnvRecord& env = ctx.texture.units[unit].env;
  const GLenum baseFormat = palette ? palette->colorTable.format->baseFormat : texture->levels[0].baseFormat;
  const auto setup = HwCombinerFor(env, baseFormat, index, ctx.hw.shadow.Get(RegAfter(RegCombine0, index)));
  if (!setup) return false;
  stage = {texture, palette, &env, *setup};
  return true;
}

// There is one palette register and one constant.
bool CanRunTogether(const StagePlan& first, const StagePlan& second) {
  if (first.combiner.secondStage) return false;
  if (first.palette && second.palette && first.palette != second.palette) return false;
  return !first.combiner.usesConstant || !second.combiner.usesConstant ||
         HwEnvColorWord(*first.env) == HwEnvColorWord(*second.env);
}

// The chip scales only its final result, and only with both stages at work: the colour by stage 0's word and the alpha
// by stage 1's. So the scales of the two units are multiplied.
[[nodiscard]] bool HwApplyCombineScale(const GLContext& ctx, StagePlans stages) {
  constexpr uint32_t kLargestScale = 4;
  uint32_t scales[kTexStageCount] = {1, 1};
  for (const StagePlan& stage : stages) {
    if (stage.env->mode != GL_COMBINE_ARB) continue;
    scales[0] *= stage.env->rgb.scale;
    scales[1] *= stage.env->alpha.scale;
  }
  for (unsigned index = 0; index < kTexStageCount; ++index) {
    if (scales[index] == 1) continue;
    const bool paired = stages.size() == kTexStageCount && ctx.enables.unit[1 - index].Has(UnitEnable::kTexture2D);
    if (!paired || scales[index] > kLargestScale) return false;
    combiner::kLog2Scale.Set(stages[index].combiner.combine, std::countr_zero(scales[index]));
  }
  return true;
}

// Two textures are best read from one heap, so the first is loaded again beside the second. A pair that the registers
// name already has had its chance.
void EvictIfApart(GLContext& ctx, TexObj& texture, const TexObj& other) {
  const Residency residency = texture.card.residency;
  if (!IsResident(residency) || residency == other.card.residency) return;
  const RegisterShadow& shadow = ctx.hw.shadow;
  if (shadow.Get(RegTexAddress0) == texture.card.cardAddress && shadow.Get(RegTexAddress1) == other.card.cardAddress)
    return;
  TexHwFreeVideoMemory(ctx, texture);
}

// A paletted texture goes where its palette is; any other is offered `kind`.
[[nodiscard]] bool MakeResident(GLContext& ctx, const StagePlan& stage, Residency kind) {
  if (stage.palette) {
    kind = stage.palette->card.paletteResidency;
    if (!IsResident(kind)) kind = TexDlUploadPalette(ctx, *stage.palette);
    if (!IsResident(kind)) return false;
  }
  return IsResident(stage.texture->card.residency) || IsResident(TexDlUploadLevels(ctx, *stage.texture, kind));
}

[[nodiscard]] bool MakeResident(GLContext& ctx, StagePlans stages) {
  if (stages.size() == 1) return MakeResident(ctx, stages[0], Residency::kNever);
  if (!MakeResident(ctx, stages[1], Residency::kNever)) return false;
  EvictIfApart(ctx, *stages[0].texture, *stages[1].texture);
  return MakeResident(ctx, stages[0], stages[1].texture->card.residency);
}

// The address, size and format of the texture that a stage reads.
void WriteTexture(RegisterShadow& shadow, uint32_t& config, unsigned index, const StagePlan& stage) {
  const TexLevel& level = stage.texture->levels[0];
  shadow.Set(RegAfter(RegTexAddress0, index), stage.texture->card.cardAddress);
  kTexStageActive[index].Set(config, true);
  kTexLog2Width[index].Set(config, level.log2Width);
  kTexLog2Height[index].Set(config, level.log2Height);
  kTexCardFormat[index].Set(config, stage.palette ? stage.palette->colorTable.format->cardFormat : level.cardFormat);
  if (stage.palette) {
    shadow.Set(RegPaletteAddress, stage.palette->card.paletteOffset);
    kPaletteReload.Set(config, true);
  }
}

void WriteSamplingAndCombiner(RegisterShadow& shadow, unsigned index, const StagePlan& stage) {
  const TexParamBlock& params = stage.texture->params;
  const Reg samplingReg = RegAfter(RegTexUnit0, index);
  uint32_t word = (shadow.Get(samplingReg) & ~sampling::kOperands.Mask()) | stage.combiner.operands;
  sampling::kFilter.Set(word, FilterCodeOf(params.minFilter));
  sampling::kLodBias.Set(word, LodBiasCode(stage.env->lodBias + stage.texture->lodCrossover));
  sampling::kClampS.Set(word, params.wrapS == GL_CLAMP);
  sampling::kClampT.Set(word, params.wrapT == GL_CLAMP);
  shadow.Set(samplingReg, word);
  shadow.Set(RegAfter(RegCombine0, index), stage.combiner.combine);
}

// GL_BLEND sends its colour also with a texture that makes no use of it, unless the other stage needs the register.
void WriteEnvColor(RegisterShadow& shadow, StagePlans stages) {
  const TexEnvRecord* env = nullptr;
  for (const StagePlan& stage : stages) {
    if (stage.combiner.usesConstant || (!env && stage.env->mode == GL_BLEND)) env = stage.env;
  }
  if (env) shadow.Set(RegEnvColor, HwEnvColorWord(*env));
}

void ClearOperands(RegisterShadow& shadow, Reg samplingReg) {
  shadow.Set(samplingReg, shadow.Get(samplingReg) & ~sampling::kOperands.Mask());
}

uint32_t ConfigWithoutStages(const RegisterShadow& shadow) {
  return shadow.Get(RegTexConfig) & ~(kTexStageActive[0].Mask() | kTexStageActive[1].Mask() | kTexTwoStages.Mask());
}

void WriteNoStages(RegisterShadow& shadow) {
  shadow.Set(RegTexConfig, ConfigWithoutStages(shadow));
  for (unsigned index = 0; index < kTexStageCount; ++index) {
    ClearOperands(shadow, RegAfter(RegTexUnit0, index));
    shadow.Set(RegAfter(RegCombine0, index), kPassThroughCombine[index]);
  }
}

void WriteStages(RegisterShadow& shadow, StagePlans stages) {
  uint32_t config = ConfigWithoutStages(shadow);
  for (unsigned index = 0; index < stages.size(); ++index) {
    WriteTexture(shadow, config, index, stages[index]);
    WriteSamplingAndCombiner(shadow, index, stages[index]);
  }
  WriteEnvColor(shadow, stages);
  if (stages.size() == 1) {
    if (const std::optional<uint32_t>& secondStage = stages[0].combiner.secondStage) {
      WriteTexture(shadow, config, 1, stages[0]);
      shadow.Set(RegCombine1, *secondStage);
    }
    ClearOperands(shadow, RegTexUnit1);
    // Both addresses name the same heap, even while the second is not read.
    uint32_t idleAddress = shadow.Get(RegTexAddress1);
    kTexAddressSecondHeap.Set(idleAddress, kTexAddressSecondHeap.Get(shadow.Get(RegTexAddress0)));
    shadow.Set(RegTexAddress1, idleAddress);
  }
  kTexTwoStages.Set(config, kTexStageActive[1].Get(config));
  shadow.Set(RegTexConfig, config);
}

[[nodiscard]] bool ProgramStages(GLContext& ctx) {
  StagePlan storage[kTexStageCount];
  const StagePlans stages(storage, ctx.texture.unitsInEffectCount);
  if (stages.empty()) {
    WriteNoStages(ctx.hw.shadow);
    return true;
  }
  for (unsigned index = 0; index < stages.size(); ++index) {
    if (!PlanStage(ctx, index, stages[index])) return false;
  }
  if (stages.size() > 1 && !CanRunTogether(stages[0], stages[1])) return false;
  if (!HwApplyCombineScale(ctx, stages) || !MakeResident(ctx, stages)) return false;
  WriteStages(ctx.hw.shadow, stages);
  return true;
}

}  // namespace

void HwValidateTextureUnits(GLContext& ctx) { ctx.hw.comboSoftwareFlag = !ProgramStages(ctx); }

}  // namespace qm
