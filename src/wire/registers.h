// The chip's registers, their fields and the codes that the fields hold.
#pragma once

#include <cstdint>

#include "wire/field.h"

namespace qm {

enum Reg : uint8_t {
  RegPixelControl = 0x1e,
  RegPaletteAddress = 0x1f,
  RegTexUnit0 = 0x20,
  RegTexUnit1 = 0x21,
  RegTexAddress0 = 0x22,
  RegTexAddress1 = 0x23,
  RegCombine0 = 0x24,
  RegCombine1 = 0x25,
  RegTexReserved = 0x26,
  RegTexConfig = 0x27,
  RegFogTable = 0x28,  // Eight registers of four entries each, the lowest entry in the low byte.
  RegFogControl = 0x30,
  RegStencil = 0x31,
  RegDepthStencil = 0x32,
  RegDepthBufferAddress = 0x33,
  RegColorBufferAddress = 0x34,
  RegScissorMin = 0x35,
  RegScissorMax = 0x36,
  RegConstant0 = 0x37,
  RegConstant1 = 0x38,
  RegEnvColor = 0x39,  // A8R8G8B8

  // Outside the 3D state.
  RegIdleSecond = 0xac,  // An idle request writes 0 to these two.
  RegIdleFirst = 0xb1,
  RegFillMask = 0xd7,  // The bits that a fill packet may change.
};

inline constexpr Reg kFirstStateReg = RegPixelControl;
inline constexpr Reg kLastStateReg = RegEnvColor;
inline constexpr unsigned kStateRegCount = kLastStateReg - kFirstStateReg + 1;

constexpr Reg RegAfter(Reg reg, unsigned distance) { return static_cast<Reg>(reg + distance); }

// How registers and vertices hold a colour.
constexpr uint32_t ArgbWord(uint32_t alpha, uint32_t red, uint32_t green, uint32_t blue) {
  return alpha << 24 | red << 16 | green << 8 | blue;
}

// A field that lives in one particular register.
struct Field : BitField {
  Reg reg;

  constexpr Field(Reg owner, unsigned firstBit, unsigned bits = 1) : BitField{firstBit, bits}, reg(owner) {}
};

// Blending, and the switches of the fragment operations.

// "Other" is the destination colour in a source factor and the source colour in a destination factor.
enum class BlendCode : uint8_t {
  kZero,
  kOne,
  kOtherColor,
  kOneMinusOtherColor,
  kSrcAlpha,
  kOneMinusSrcAlpha,
  kDstAlpha,
  kOneMinusDstAlpha,
};

inline constexpr Field kBlendDestination{RegPixelControl, 0, 3};
inline constexpr Field kBlendSource{RegPixelControl, 4, 3};
inline constexpr Field kAlphaTestHint{RegPixelControl, 25};
inline constexpr Field kColorWrites{RegPixelControl, 26};
inline constexpr Field kDepthWrites{RegPixelControl, 27};
inline constexpr Field kFlatShading{RegPixelControl, 28};
inline constexpr Field kAddSpecular{RegPixelControl, 29};
inline constexpr Field kDestinationRead{RegPixelControl, 30};
inline constexpr Field kDepthTestEnable{RegPixelControl, 31};

// Depth and stencil.

enum class CompareCode : uint8_t { kNever, kLess, kEqual, kLessEqual, kGreater, kNotEqual, kGreaterEqual, kAlways };
enum class StencilOpCode : uint8_t { kKeep, kZero, kReplace, kIncr, kDecr, kInvert, kIncrWrap, kDecrWrap };

inline constexpr Field kStencilCompare{RegStencil, 0, 3};
inline constexpr Field kStencilEnable{RegStencil, 3};
inline constexpr Field kStencilValueMask{RegStencil, 4, 8};
inline constexpr Field kStencilWriteMask{RegStencil, 12, 8};
inline constexpr Field kStencilFailOp{RegStencil, 20, 3};
inline constexpr Field kStencilDepthFailOp{RegStencil, 23, 3};
inline constexpr Field kStencilDepthPassOp{RegStencil, 26, 3};

inline constexpr Field kDepthCompare{RegDepthStencil, 0, 3};
inline constexpr Field kDepthUnitEnable{RegDepthStencil, 5};
inline constexpr Field kStencilReference{RegDepthStencil, 16, 8};
inline constexpr Field kDepthLayout24{RegDepthStencil, 24};

// Surfaces. They are made of tiles; an address counts tiles from the first heap's base, a pitch tiles in a row.

inline constexpr Field kDepthBufferTile{RegDepthBufferAddress, 0, 14};
inline constexpr Field kDepthBufferPitch{RegDepthBufferAddress, 25, 6};
inline constexpr Field kDepthBuffer32Bit{RegDepthBufferAddress, 31};

inline constexpr Field kColorBufferPitch{RegColorBufferAddress, 0, 7};
inline constexpr Field kColorBufferTile{RegColorBufferAddress, 8, 14};
inline constexpr Field kColorBuffer32Bit{RegColorBufferAddress, 31};

// The scissor rectangle, all four sides inclusive, and what shares its registers.

// Windings are as seen on the screen.
enum class CullMode : uint8_t { kAll, kNone, kClockwise, kCounterClockwise };

inline constexpr Field kScissorLeft{RegScissorMin, 0, 11};
inline constexpr Field kScissorTop{RegScissorMin, 12, 12};
inline constexpr Field kAlphaReference{RegScissorMin, 24, 8};

inline constexpr Field kScissorRight{RegScissorMax, 0, 11};
inline constexpr Field kScissorBottom{RegScissorMax, 12, 12};
inline constexpr Field kDitherEnable{RegScissorMax, 24};
inline constexpr Field kCullMode{RegScissorMax, 26, 2};
inline constexpr Field kAlphaCompare{RegScissorMax, 28, 3};
inline constexpr Field kAlphaTestEnable{RegScissorMax, 31};

// Fog. With K the shift and G the narrowing, the table starts at depth 1 - 2^-(K - G) and spans 2^-K.

inline constexpr unsigned kFogTableEntries = 32;
inline constexpr unsigned kFogTableRegCount = kFogTableEntries / 4;

inline constexpr Field kFogColor{RegFogControl, 0, 24};  // R8G8B8
inline constexpr Field kFogTableShift{RegFogControl, 24, 3};
inline constexpr Field kFogEnable{RegFogControl, 28};
inline constexpr Field kVertexFogEnable{RegFogControl, 29};
inline constexpr Field kFogTableNarrow{RegFogControl, 30, 2};

// Textures.

inline constexpr unsigned kTexStageCount = 2;
inline constexpr uint32_t kCardPaletteEntries = 256;  // of 16 bits each

enum class CardFormat : uint8_t {
  kBlockRgb = 0x0,  // 8-byte blocks
  kIndex1555 = 0x2,
  kArgb8888 = 0x3,
  kArgb1555 = 0x4,
  kArgb4444 = 0x5,
  kIndex4444 = 0x7,
  kBlockRgba = 0x8,  // 16-byte blocks
  kBlockRgbaAlternate = 0x9,
  kBlockLuminance = 0xa,       // 8-byte blocks
  kBlockLuminanceAlpha = 0xb,  // 16-byte blocks
  kLuminance8 = 0xc,
  kAlphaLuminance44 = 0xd,
  kAlpha8 = 0xf,
};

// RegTexAddress0 and RegTexAddress1: a chip address whose two low bits are a tag.
inline constexpr BitField kTexAddressSecondHeap{0};
inline constexpr BitField kTexAddressTag{0, 2};
inline constexpr uint32_t kTexAddressTagHeap1 = 2;
inline constexpr uint32_t kTexAddressTagHeap2 = 3;

// RegTexConfig. The arrays are indexed by stage.
inline constexpr Field kTexLog2Width[]{{RegTexConfig, 0, 4}, {RegTexConfig, 12, 4}};
inline constexpr Field kTexLog2Height[]{{RegTexConfig, 4, 4}, {RegTexConfig, 16, 4}};
inline constexpr Field kTexCardFormat[]{{RegTexConfig, 8, 4}, {RegTexConfig, 20, 4}};
inline constexpr Field kTexTwoStages{RegTexConfig, 24};
inline constexpr Field kTexStageActive[]{{RegTexConfig, 25}, {RegTexConfig, 26}};
inline constexpr Field kPaletteReload{RegTexConfig, 31};

enum class FilterCode : uint8_t {
  kNearest = 0,
  kLinear = 1,
  kNearestMipmapNearest = 4,
  kLinearMipmapNearest = 5,
  kLinearMipmapLinear = 7,
};

// The sources of a combiner's first and third argument, and those of its second.
enum class SourceA : uint8_t { kTexture = 0, kPrimary = 1, kConstant = 2, kPrevious = 3 };
enum class SourceB : uint8_t { kPrevious = 0, kPrimary = 1, kConstant = 2, kTexture = 4 };

// kMultiplyAdd is argument 0 x texel + argument 1, with the texel of stage 0.
enum class ColorFunction : uint8_t {
  kModulate = 0x00,
  kReplace = 0x02,
  kAdd = 0x06,
  kMultiplyAdd = 0x07,
  kInterpolate = 0x15,
  kAddSigned = 0x46,
};
enum class AlphaFunction : uint8_t {
  kModulate = 0x0,
  kReplace = 0x2,
  kAdd = 0x6,
  kMultiplyAdd = 0x7,
  kInterpolate = 0xd
};

// The sampling word of a stage, RegTexUnit0 or RegTexUnit1. The arrays are indexed by combiner argument.
namespace sampling {
inline constexpr BitField kFilter{0, 3};
inline constexpr BitField kLodBias{3, 9};   // two's complement
inline constexpr float kLodBiasSteps = 16;  // to a level
inline constexpr BitField kClampS{16, 2};
inline constexpr BitField kClampT{18, 2};
inline constexpr BitField kOperands{22, 10};  // all of the following
inline constexpr BitField kColorFactorSource{22, 2};
inline constexpr BitField kColorTakesAlpha[]{{24}, {25}};
inline constexpr BitField kColorInverted[]{{26}, {27}};
inline constexpr BitField kAlphaFactorSource{28, 2};
inline constexpr BitField kAlphaInverted[]{{30}, {31}};
}  // namespace sampling

// The combiner word of a stage, RegCombine0 or RegCombine1.
namespace combiner {
inline constexpr BitField kColorSource0{0, 2};
inline constexpr BitField kColorSource1{2, 3};
inline constexpr BitField kColorFunction{9, 7};
inline constexpr BitField kAlphaSource0{16, 2};
inline constexpr BitField kAlphaSource1{18, 3};
inline constexpr BitField kAlphaFunction{22, 5};
inline constexpr BitField kSticky{27, 2};
inline constexpr BitField kLog2Scale{30, 2};  // Stage 0's scales the final colour, stage 1's the final alpha.
}  // namespace combiner

}  // namespace qm
