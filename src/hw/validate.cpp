/*
 * Brings the shadowed chip registers and the context's access procedures into line with GL state
 * that has changed. Validation walks the dirty groups in a fixed order, since a step may mark
 * groups for later ones and three software flags must be settled before they are combined. The
 * result, `softwareFallback`, selects the begin procedure and is passed on to later steps through
 * `Dirty::kFallback`. The buffer picker can also run by itself, and then leaves that bit set for
 * the next validation.
 */
#include "hw/validate.h"

#include "core/command.h"
#include "core/texture/texture.h"
#include "geom/pipeline/batch.h"
#include "geom/xform/viewport.h"
#include "hw/fog.h"
#include "hw/fragment_state.h"
#include "hw/texture_stages.h"
#include "icd/access.h"
#include "icd/context_procs.h"
#include "soft/buffer/color_buffer.h"

namespace qm {
namespace {

CullMode CullModeOf(const PolygonState& polygon) {
  if (polygon.cullFace == GL_FRONT_AND_BACK) return CullMode::kAll;
  // Culling back faces while GL_CCW is the front gives false == false, so clockwise triangles go.
  // Culling GL_FRONT with GL_CCW gives true == false, so counter-clockwise ones go.
  const bool cullsClockwise = (polygon.cullFace == GL_FRONT) == (polygon.frontFace == GL_CW);
  return cullsClockwise ? CullMode::kClockwise : CullMode::kCounterClockwise;
}

BufferMask ColorBuffersOf(const GLContext& ctx, GLenum buffer) {
  switch (buffer) {
    case GL_FRONT: return BufferBit::kFront;
    case GL_BACK: return BufferBit::kBack;
    // Without a back buffer this must name the front alone, or the picker would set `bothBuffers`
    // and force software for nothing.
    case GL_FRONT_AND_BACK: return ctx.visual.doubleBuffer ? BufferBit::kFront | BufferBit::kBack : BufferBit::kFront;
    default: return {};
  }
}

// The chip has one colour address, and reaches only surfaces in video memory.
bool ChipReachesBuffers(const GLContext& ctx) {
  const BufferState& buffers = ctx.buffers;
  BufferMask needed = ctx.access.copySourceMask;
  // Depth counts as soon as the buffer exists, whether or not the depth test is on.
  needed.Assign(BufferBit::kDepth, buffers.depth.Exists());
  return buffers.validBufferMask.Has(needed) && !buffers.bothBuffers &&
         buffers.drawBufferRecord->formatCode != RenderFormat::kNone;
}

// Software has to wait until the chip is done with the buffers.
void PickAccessProcs(GLContext& ctx) {
  // Only the begin slots are replaced here; the end slots keep what they held.
  if (ctx.capabilities.Has(Capability::kBadDepth)) return HwDisableAccess(ctx);
  AccessState& access = ctx.access;
  access.beginRender = ctx.hw.softwareFallback ? HwBeginRenderAccessSync : HwBeginRenderAccess;
  access.endRender = HwEndRenderAccess;
  access.beginPixel = HwBeginPixelAccess;
  access.endPixel = HwEndPixelAccess;
}

void PickLockProc(GLContext& ctx) {
  // A front buffer outside flip mode shares the screen with other windows, so its lock has to
  // check the drawable as well.
  if (ctx.access.drawMask.Has(BufferBit::kFront) && !ctx.capabilities.Has(Capability::kFlipMode)) {
    ctx.access.lock = HwLockAfterDrawableCheck;
  } else {
    ctx.access.lock = ctx.capabilities.Has(Capability::kFullScreen) ? HwLock : HwLockOrWait;
  }
}

void ValidateDrawBuffer(GLContext& ctx) {
  const bool sharesScreen = ColorBuffersOf(ctx, ctx.fragment.drawBuffer).Has(BufferBit::kFront) &&
                            !ctx.visual.isBitmap && !ctx.capabilities.Has(Capability::kFlipMode);
  ctx.derivedFlags.Assign(Derived::kOwnershipTest, sharesScreen);
  ctx.hw.clipReplayNeeded = sharesScreen;
  HwPickBufferProcs(ctx);
}

void ValidateWriteMasks(GLContext& ctx) {
  ColorBufPickProcs(ctx, ctx.buffers.front);
  if (ctx.visual.doubleBuffer) ColorBufPickProcs(ctx, ctx.buffers.back);
  HwValidateColorMask(ctx);
}

bool StateNeedsSoftware(const GLContext& ctx) {
  const Enables& enables = ctx.enables;
  // `Any` asks for one of the bits and `Has` for all of them: alpha test or stencil test alone
  // stays on the chip, both together do not. A partial colour mask matters only while colour
  // writes are on.
  return enables.Any(Enable::kLineStipple | Enable::kPolygonStipple | Enable::kColorLogicOp) ||
         enables.Has(Enable::kAlphaTest | Enable::kStencilTest) ||
         (enables.Has(Enable::kBlend) && ctx.fragment.blendSrc == GL_SRC_ALPHA_SATURATE) ||
         (ctx.fragment.MasksSomeChannel(ctx.visual.alphaBits > 0) && ctx.hw.shadow.Get(kColorWrites));
}

// The groups behind this one look at Dirty::kFallback to learn of a change.
void DecideFallback(GLContext& ctx) {
  HwState& hw = ctx.hw;
  hw.stateSoftwareFlag = StateNeedsSoftware(ctx);
  const bool fallback = hw.stateSoftwareFlag || hw.comboSoftwareFlag || hw.bufferSoftwareFlag ||
                        ctx.renderMode == GL_FEEDBACK || ctx.batch.primitiveClass == PrimitiveClass::kRasterPos;
  // The bit is only ever set here, so a mark left by HwPickBufferProcs survives even when the
  // decision comes out the same.
  if (fallback != hw.softwareFallback) ctx.dirtyMask.Set(Dirty::kFallback);
  hw.softwareFallback = fallback;
  if (ctx.dirtyMask.Has(Dirty::kFallback)) PickAccessProcs(ctx);
}

}  // namespace

void HwValidatePending(GLContext& ctx) {
  HwValidateState(ctx);
  ctx.dirtyMask = {};
  // glClear takes no context and acts on the current one, and it is an error between glBegin and
  // glEnd. Until both conditions hold, the clear stays pending. The flag drops first, so a
  // validation started by the clear does not issue it again.
  if (ctx.hw.pendingClear && &CurrentContext() == &ctx && !InsideBeginEnd(ctx)) [[unlikely]] {
    ctx.hw.pendingClear = false;
    ctx.dispatch.immediate->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
}

// A step may mark groups that later steps look at.
void HwValidateState(GLContext& ctx) {
  Flags<Dirty>& dirty = ctx.dirtyMask;
  const bool texturesChanged = dirty.Any(Dirty::kTextureObjects | kDirtyTextureUnits);
  if (texturesChanged) {
    dirty.Set(Dirty::kTextureObjects);
    ValidateTextureUnits(ctx);
  }
  if (dirty.Has(Dirty::kScissor)) {
    XformUpdateClipRect(ctx);
    CtxRefreshDrawable(ctx);
    ctx.hw.shadow.MarkScissor();
  }
  if (dirty.Any(Dirty::kColorMask | Dirty::kDrawBuffer)) ValidateWriteMasks(ctx);
  if (dirty.Has(Dirty::kPolygon)) HwUpdateCullRegister(ctx, ctx.enables.Has(Enable::kCullFace));
  if (dirty.Has(Dirty::kLine)) dirty.Set(Dirty::kFragment);
  if (dirty.Has(Dirty::kFragment)) HwValidateFragmentOps(ctx);
  if (dirty.Any(Dirty::kFragment | Dirty::kPrimitiveClass | Dirty::kRenderMode)) HwValidateFlatShading(ctx);
  if (dirty.Has(Dirty::kDepth)) HwValidateDepthTest(ctx);
  if (dirty.Has(Dirty::kStencil)) HwValidateStencil(ctx);
  // Has to come before DecideFallback, which reads the `comboSoftwareFlag` set here.
  if (texturesChanged) HwValidateTextureUnits(ctx);
  if (dirty.Has(Dirty::kDrawBuffer)) ValidateDrawBuffer(ctx);
  DecideFallback(ctx);
  if (dirty.Any(Dirty::kFog | Dirty::kRenderMode | Dirty::kFallback)) HwValidateFog(ctx);
  if (dirty.Has(Dirty::kLighting)) {
    const bool separate = ctx.lighting.model.colorControl == GL_SEPARATE_SPECULAR_COLOR_EXT;
    ctx.hw.shadow.Set(kAddSpecular, separate && ctx.enables.Has(Enable::kLighting));
  }
  VtxValidatePipeline(ctx);
}

// Takes `cull` as an argument so that a caller can suspend culling without touching the GL enable.
// The next polygon validation passes the enable again and overrides that.
void HwUpdateCullRegister(GLContext& ctx, bool cull) {
  ctx.hw.shadow.Set(kCullMode, cull ? CullModeOf(ctx.polygon) : CullMode::kNone);
}

void HwPickBufferProcs(GLContext& ctx) {
  BufferState& buffers = ctx.buffers;
  const BufferMask drawn = ColorBuffersOf(ctx, ctx.fragment.drawBuffer);
  // With no colour buffer drawn, the record of the previous draw buffer stays in place, so the
  // pointer is not cleared. With both drawn, it names the back buffer.
  if (drawn) buffers.drawBufferRecord = drawn.Has(BufferBit::kBack) ? &buffers.back : &buffers.front;
  buffers.bothBuffers = drawn.Has(BufferBit::kFront | BufferBit::kBack);

  AccessState& access = ctx.access;
  access.copySourceMask = drawn;
  access.readMask = ColorBuffersOf(ctx, ctx.pixel.modes.readBuffer);
  access.drawMask = drawn | BufferBit::kDepth;
  access.drawMask.Assign(BufferBit::kStencil, HwTestsStencil(ctx));
  PickAccessProcs(ctx);
  PickLockProc(ctx);

  ctx.hw.bufferSoftwareFlag = ctx.capabilities.Has(Capability::kBadDepth) || !ChipReachesBuffers(ctx);
  ctx.hw.shadow.Mark(RegColorBufferAddress);
  ctx.hw.shadow.MarkScissorStale();
  // The procedures picked above rest on the old `softwareFallback`. This mark makes DecideFallback
  // pick them again once the new buffer flag has been counted.
  ctx.dirtyMask.Set(Dirty::kFallback);
}

// Marks no dirty group, so with an empty mask the validation still decides the fallback and
// validates the pipeline, but skips the groups.
void HwMarkStateInvalid(GLContext& ctx) { ctx.beginMode = BeginMode::kNeedValidate; }

}  // namespace qm
