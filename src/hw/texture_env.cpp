#include "hw/texture_env.h"

#include "base/rounding.h"
#include "core/texture/texture_state.h"

namespace qm {
namespace {

// The combiner words of the fixed modes, by stage. F is the fragment as it comes in, T the texel, K the constant.
using StageWords = uint32_t[kTexStageCount];
constexpr StageWords kModulate{0x00110011, 0x00130013};        // F T, Fa Ta
constexpr StageWords kAddColor{0x00110C11, 0x00130C13};        // F + T, Fa Ta
constexpr StageWords kAddAll{0x19910C11, 0x19930C13};          // F + T, Fa + Ta
constexpr StageWords kReplaceAlpha{0x00900405, 0x00900403};    // F, Ta
constexpr StageWords kReplaceColor{0x00850410, 0x00870410};    // T, Fa
constexpr StageWords kReplaceAll{0x00840410, 0x00840410};      // T, Ta
constexpr StageWords kDecalAlphaOnly{0x00900405, 0x00900400};  // GL leaves this case undefined.
constexpr StageWords kDecal{0x00852A04, 0x00832A00};           // F (1 - Ta) + T Ta, Fa

// GL_BLEND is F (1 - T) + K T. The first stage makes the first product, with T inverted by its sampling word.
constexpr uint32_t kBlendKeepingAlpha = 0x00810004;
constexpr uint32_t kBlendModulatingAlpha = 0x00040004;
constexpr uint32_t kBlendAddConstantColor = 0x00870E02;
constexpr uint32_t kBlendAddConstantAll = 0x01C20E02;
constexpr uint32_t kBlendTowardBlack = 0;  // The first product alone, on the second stage.
constexpr uint32_t kInvertTexelColor = sampling::kColorInverted[0].Mask();
constexpr uint32_t kInvertTexelAlpha = sampling::kAlphaInverted[0].Mask();

constexpr bool LacksAlpha(GLenum baseFormat) { return baseFormat == GL_RGB || baseFormat == GL_LUMINANCE; }

const StageWords& FixedWords(GLenum mode, GLenum baseFormat) {
  const bool alphaOnly = baseFormat == GL_ALPHA;
  switch (mode) {
    case GL_REPLACE: return alphaOnly ? kReplaceAlpha : LacksAlpha(baseFormat) ? kReplaceColor : kReplaceAll;
    case GL_DECAL: return alphaOnly ? kDecalAlphaOnly : LacksAlpha(baseFormat) ? kReplaceColor : kDecal;
    case GL_ADD: return alphaOnly ? kModulate : baseFormat == GL_INTENSITY ? kAddAll : kAddColor;
    default: return kModulate;
  }
}

std::optional<CombinerSetup> BlendSetup(const TexEnvRecord& env, GLenum baseFormat, unsigned stage) {
  if (stage == 1) {
    const bool black = (HwEnvColorWord(env) & ArgbWord(0, 255, 255, 255)) == 0;
    if (baseFormat != GL_LUMINANCE || !black) return std::nullopt;
    return CombinerSetup{kBlendTowardBlack, kInvertTexelColor};
  }
  if (baseFormat == GL_INTENSITY) {
    return CombinerSetup{kBlendModulatingAlpha, kInvertTexelColor | kInvertTexelAlpha, true, kBlendAddConstantAll};
  }
  return CombinerSetup{LacksAlpha(baseFormat) ? kBlendKeepingAlpha : kBlendModulatingAlpha, kInvertTexelColor, true,
                       kBlendAddConstantColor};
}

// The first stage has no code for what came before it: that is the primary colour.
template <class Source>
constexpr Source SourceCode(GLenum source, unsigned stage) {
  if (source == GL_TEXTURE) return Source::kTexture;
  if (source == GL_CONSTANT_ARB) return Source::kConstant;
  return source == GL_PREVIOUS_ARB && stage == 1 ? Source::kPrevious : Source::kPrimary;
}

template <class Function>
constexpr Function FunctionCode(GLenum function) {
  switch (function) {
    case GL_REPLACE: return Function::kReplace;
    case GL_ADD: return Function::kAdd;
    case GL_INTERPOLATE_ARB: return Function::kInterpolate;
    default: return Function::kModulate;
  }
}

constexpr unsigned ArgumentCount(GLenum function) {
  return function == GL_REPLACE ? 1 : function == GL_INTERPOLATE_ARB ? 3 : 2;
}

// Where the arguments of the colour half or of the alpha half are described.
struct ArgumentFields {
  BitField source0, source1, factorSource;
  const BitField* inverted;
  const BitField* takesAlpha;  // null for the alpha half
};

constexpr ArgumentFields kColorArguments{combiner::kColorSource0, combiner::kColorSource1, sampling::kColorFactorSource,
                                         sampling::kColorInverted, sampling::kColorTakesAlpha};
constexpr ArgumentFields kAlphaArguments{combiner::kAlphaSource0, combiner::kAlphaSource1, sampling::kAlphaFactorSource,
                                         sampling::kAlphaInverted, nullptr};

void AddArguments(CombinerSetup& setup, const TexCombine& half, const ArgumentFields& fields, unsigned stage) {
  const unsigned count = ArgumentCount(half.function);
  fields.source0.Set(setup.combine, SourceCode<SourceA>(half.source[0], stage));
  if (count > 1) fields.source1.Set(setup.combine, SourceCode<SourceB>(half.source[1], stage));
  if (count > 2) fields.factorSource.Set(setup.operands, SourceCode<SourceA>(half.source[2], stage));
  for (unsigned i = 0; i < count; ++i) setup.usesConstant |= half.source[i] == GL_CONSTANT_ARB;

  // The third operand is always the source's alpha.
  for (unsigned i = 0; i < Min(count, 2u); ++i) {
    const GLenum operand = half.operand[i];
    fields.inverted[i].Set(setup.operands, operand == GL_ONE_MINUS_SRC_COLOR || operand == GL_ONE_MINUS_SRC_ALPHA);
    if (fields.takesAlpha)
      fields.takesAlpha[i].Set(setup.operands, operand == GL_SRC_ALPHA || operand == GL_ONE_MINUS_SRC_ALPHA);
  }
}

std::optional<CombinerSetup> HwValidateCombineStage(const TexEnvRecord& env, unsigned stage, uint32_t oldCombine) {
  if (env.alpha.function == GL_ADD_SIGNED_ARB) return std::nullopt;
  const ColorFunction color =
      env.rgb.function == GL_ADD_SIGNED_ARB ? ColorFunction::kAddSigned : FunctionCode<ColorFunction>(env.rgb.function);
  CombinerSetup setup{(oldCombine & combiner::kSticky.Mask()) | combiner::kColorFunction.Encode(color) |
                      combiner::kAlphaFunction.Encode(FunctionCode<AlphaFunction>(env.alpha.function))};
  AddArguments(setup, env.rgb, kColorArguments, stage);
  AddArguments(setup, env.alpha, kAlphaArguments, stage);
  return setup;
}

}  // namespace

std::optional<CombinerSetup> HwCombinerFor(const TexEnvRecord& env, GLenum baseFormat, unsigned stage,
                                           uint32_t oldCombine) {
  if (env.mode == GL_COMBINE_ARB) return HwValidateCombineStage(env, stage, oldCombine);
  if (env.mode == GL_BLEND && baseFormat != GL_ALPHA) return BlendSetup(env, baseFormat, stage);
  return CombinerSetup{FixedWords(env.mode, baseFormat)[stage]};
}

uint32_t HwEnvColorWord(const TexEnvRecord& env) {
  const auto byte = [](float channel) { return static_cast<uint32_t>(TruncToInt(channel * kColorScale)); };
  return ArgbWord(byte(env.color.a), byte(env.color.r), byte(env.color.g), byte(env.color.b));
}

}  // namespace qm
