/*
 * Translates OpenGL's blending, test, shading and mask state into fields of the register shadow;
 * nothing is sent to the chip from here. A feature that is disabled, or whose buffer is absent, is
 * written as its neutral setting or has its enable bit cleared. The depth and stencil routines
 * both rely on HwTestsStencil, so they agree on whether the stencil test runs.
 */
#include "hw/fragment_state.h"

#include "base/rounding.h"
#include "core/context.h"

namespace qm {
namespace {

// Relies on OpenGL numbering the eight functions consecutively from GL_NEVER to GL_ALWAYS:
// GL_LEQUAL is 0x0203 and GL_NEVER 0x0200, which gives code 3.
constexpr CompareCode CompareCodeOf(GLenum func) { return static_cast<CompareCode>(func - GL_NEVER); }

// GL_SRC_ALPHA_SATURATE has no code; software draws while it is in use.
constexpr BlendCode BlendCodeOf(GLenum factor, bool hasDestinationAlpha) {
  switch (factor) {
    case GL_ZERO: return BlendCode::kZero;
    // The code means the colour of the other operand: the destination's when used as the source
    // factor, the source's when used as the destination factor. One code therefore serves both
    // names.
    case GL_SRC_COLOR:
    case GL_DST_COLOR: return BlendCode::kOtherColor;
    case GL_ONE_MINUS_SRC_COLOR:
    case GL_ONE_MINUS_DST_COLOR: return BlendCode::kOneMinusOtherColor;
    case GL_SRC_ALPHA: return BlendCode::kSrcAlpha;
    case GL_ONE_MINUS_SRC_ALPHA: return BlendCode::kOneMinusSrcAlpha;
    // A visual without alpha bits counts as having a destination alpha of 1, so this factor
    // becomes one and its complement below becomes zero.
    case GL_DST_ALPHA: return hasDestinationAlpha ? BlendCode::kDstAlpha : BlendCode::kOne;
    case GL_ONE_MINUS_DST_ALPHA: return hasDestinationAlpha ? BlendCode::kOneMinusDstAlpha : BlendCode::kZero;
    default: return BlendCode::kOne;
  }
}

constexpr bool ReadsDestination(BlendCode source, BlendCode destination) {
  // The old pixel matters if it is kept in part or if it scales the source. GL_ONE with GL_ZERO
  // needs no read, but GL_DST_COLOR with GL_ZERO does. The codes are tested after translation, so
  // GL_ONE_MINUS_DST_ALPHA without alpha bits is already kZero and causes no read.
  return destination != BlendCode::kZero || source == BlendCode::kOtherColor ||
         source == BlendCode::kOneMinusOtherColor || source == BlendCode::kDstAlpha ||
         source == BlendCode::kOneMinusDstAlpha;
}

constexpr StencilOpCode StencilOpCodeOf(GLenum operation) {
  switch (operation) {
    case GL_ZERO: return StencilOpCode::kZero;
    case GL_REPLACE: return StencilOpCode::kReplace;
    case GL_INCR: return StencilOpCode::kIncr;
    case GL_DECR: return StencilOpCode::kDecr;
    case GL_INVERT: return StencilOpCode::kInvert;
    case GL_INCR_WRAP_EXT: return StencilOpCode::kIncrWrap;
    case GL_DECR_WRAP_EXT: return StencilOpCode::kDecrWrap;
    default: return StencilOpCode::kKeep;
  }
}

void ValidateBlending(GLContext& ctx) {
  const bool blends = ctx.enables.Has(Enable::kBlend);
  const bool hasAlpha = ctx.visual.alphaBits > 0;
  // Disabled blending is expressed as factors one and zero, by which the source replaces the
  // destination and the read is turned off as well.
  const BlendCode source = blends ? BlendCodeOf(ctx.fragment.blendSrc, hasAlpha) : BlendCode::kOne;
  const BlendCode destination = blends ? BlendCodeOf(ctx.fragment.blendDst, hasAlpha) : BlendCode::kZero;
  RegisterShadow& shadow = ctx.hw.shadow;
  shadow.Set(kBlendSource, source);
  shadow.Set(kBlendDestination, destination);
  shadow.Set(kDestinationRead, ReadsDestination(source, destination));
}

void ValidateAlphaTest(GLContext& ctx) {
  const bool tests = ctx.enables.Has(Enable::kAlphaTest);
  RegisterShadow& shadow = ctx.hw.shadow;
  shadow.Set(kAlphaTestEnable, tests);
  shadow.Set(kAlphaTestHint, tests);
  // With the test off, the comparison and the reference keep their old values in the shadow. They
  // are written again when the test is enabled.
  if (!tests) return;
  shadow.Set(kAlphaCompare, CompareCodeOf(ctx.fragment.alphaFunc));
  shadow.Set(kAlphaReference, TruncToInt(ctx.fragment.alphaReference * kColorScale));
}

}  // namespace

bool HwTestsStencil(const GLContext& ctx) {
  return ctx.enables.Has(Enable::kStencilTest) && ctx.buffers.stencil.Exists();
}

void HwValidateFragmentOps(GLContext& ctx) {
  ValidateBlending(ctx);
  ValidateAlphaTest(ctx);
  // Pixels of three bytes or more are left undithered.
  ctx.hw.shadow.Set(kDitherEnable, ctx.enables.Has(Enable::kDither) && ctx.buffers.front.bytesPerPixel < 3);
}

// A smooth line fades toward its edges, for which the chip has to interpolate.
void HwValidateFlatShading(GLContext& ctx) {
  const bool filled = ctx.batch.primitiveClass == PrimitiveClass::kPolygons && ctx.polygon.BothFilled();
  // Filled polygons may stay flat even while line smoothing is enabled, since they are not drawn
  // as lines. For everything else smoothing overrides GL_FLAT, or the transparent edges from
  // EmitSmoothLine would not blend into the opaque centre.
  ctx.hw.shadow.Set(kFlatShading, ctx.shadeModel == GL_FLAT && (filled || !ctx.enables.Has(Enable::kLineSmooth)));
}

// The depth unit stays on without the test, for the stencil test runs in it.
void HwValidateDepthTest(GLContext& ctx) {
  const bool tests = ctx.enables.Has(Enable::kDepthTest) && ctx.buffers.depth.Exists();
  RegisterShadow& shadow = ctx.hw.shadow;
  // A test without a buffer is treated as disabled: every fragment passes and no depth is written,
  // whatever the write mask says.
  shadow.Set(kDepthCompare, tests ? CompareCodeOf(ctx.depth.func) : CompareCode::kAlways);
  shadow.Set(kDepthUnitEnable, true);
  shadow.Set(kDepthTestEnable, tests);
  shadow.Set(kDepthWrites, tests && ctx.depth.writeMask);
  if (!tests && !HwTestsStencil(ctx)) shadow.Mark(RegDepthStencil);
}

void HwValidateStencil(GLContext& ctx) {
  RegisterShadow& shadow = ctx.hw.shadow;
  if (!HwTestsStencil(ctx)) return shadow.Set(kStencilEnable, false);

  const StencilState& stencil = ctx.stencil;
  shadow.Set(RegStencil, kStencilEnable.Encode(true) | kStencilCompare.Encode(CompareCodeOf(stencil.func)) |
                             kStencilValueMask.Encode(stencil.valueMask) | kStencilWriteMask.Encode(stencil.writeMask) |
                             kStencilFailOp.Encode(StencilOpCodeOf(stencil.failOp)) |
                             kStencilDepthFailOp.Encode(StencilOpCodeOf(stencil.depthFailOp)) |
                             kStencilDepthPassOp.Encode(StencilOpCodeOf(stencil.depthPassOp)));
  shadow.Set(kStencilReference, stencil.reference);
}

// The chip writes all channels or none; software draws under any other mask.
void HwValidateColorMask(GLContext& ctx) {
  const auto [red, green, blue, alpha] = ctx.fragment.colorMask;
  // Alpha counts only if the visual stores it. A mask that leaves just alpha on, in a visual with
  // no alpha bits, therefore turns colour writes off.
  const bool anyChannel = red || green || blue || (alpha && ctx.visual.alphaBits > 0);
  ctx.hw.shadow.Set(kColorWrites, anyChannel && ctx.fragment.drawBuffer != GL_NONE);
}

}  // namespace qm
