// Making a context current and releasing it, and keeping its buffers in step with its drawable.
#include "icd/context_ops.h"

#include <bit>

#include "core/attrib/attrib_stack.h"
#include "core/command.h"
#include "core/dispatch/dispatch.h"
#include "core/lifecycle.h"
#include "core/texture/texture.h"
#include "dlist/lists.h"
#include "geom/xform/viewport.h"
#include "hw/depth_setup.h"
#include "hw/register_emit.h"
#include "hw/validate.h"
#include "icd/access.h"
#include "icd/command_buffer.h"
#include "icd/context_life.h"
#include "icd/context_procs.h"
#include "icd/device.h"
#include "icd/drawable_core.h"
#include "icd/escape.h"
#include "icd/icd_context.h"
#include "icd/process.h"
#include "soft/buffer/buffer_set.h"
#include "soft/buffer/color_buffer.h"
#include "wire/aperture.h"

namespace qm {
namespace {

// After a change of the drawable's size or of the viewport.
void NoteGeometryChanged(GLContext& ctx) {
  XformUpdateClipRect(ctx);
  ctx.hw.shadow.MarkScissor();
}

void CtxInitBufferRecords(GLContext& ctx) {
  BufferState& buffers = ctx.buffers;
  // Everything is marked for validation, because this also runs for a context already in use, when
  // CtxRebindBuffers changes the pixel format.
  MarkDirty(ctx, Dirty::kAll);
  if (ctx.visual.doubleBuffer) ColorBufInit(ctx, buffers.back);
  ColorBufInit(ctx, buffers.front);

  // Taken from the drawable before the depth buffer is set up, so a drawable has to be attached by
  // now.
  ctx.visual.depthBits = ctx.drawable->visual.depthBits;
  DepthBufInitHw(ctx);
  if (ctx.visual.hasStencil) StencilBufInitHw(ctx);
  SwBufferInit(buffers.ownership);
  XformUpdateDepthRange(ctx);
  SwBuffersAttach(ctx);

  // Until the first validation chooses, which may itself download textures.
  ctx.access.lock = HwLock;
  ctx.access.beginRender = HwBeginRenderAccess;
  ctx.access.endRender = HwEndRenderAccess;
  ctx.access.beginPixel = HwBeginPixelAccess;
  ctx.access.endPixel = HwEndPixelAccess;
}

void CtxInstallProcs(GLContext& ctx) {
  ctx.procs.validate = HwValidatePending;
  // Flush and finish are the same procedure, which submits queued words without waiting. Callers
  // that need the chip idle call waitIdle afterwards, as HwFlushAndWait does.
  ctx.procs.flush = ctx.procs.finish = HwFlushIfPending;
  if (!ctx.drawable->visual.isBitmap) ctx.procs.waitIdle = EscWaitIdle;
}

// The part of a context's set-up that has to wait for its first drawable.
bool FinishContext(GLContext& ctx) {
  if (EscGetSharedInfo(ctx) != SharedInfoStatus::kOk) return false;
  IcdSetOsGeneration(ctx);
  EscQueryHwInfo(ctx);
  CtxInitBufferRecords(ctx);
  CtxInstallProcs(ctx);
  CtxSetDefaults(ctx);
  // Set only when every step has succeeded, so after a failure the next attempt to make the
  // context current runs the set-up again.
  ctx.device.hasDefaults = true;
  return true;
}

// Sizes the buffers, the viewport and the scissor box for a window that the context has not just come from.
bool AdoptWindow(GLContext& ctx) {
  int width = 0;
  int height = 0;
  ctx.services.getDrawableSize(ctx, width, height);
  // On failure the viewport and scissor box keep their old values.
  if (!SwBuffersResize(ctx, width, height) || !SwBuffersSetSize(ctx, width, height)) return false;

  ctx.viewport.width = ctx.viewport.height = 0;  // or glViewport would see no change
  ctx.dispatch.immediate->glViewport(0, 0, width, height);
  ctx.dispatch.immediate->glScissor(0, 0, width, height);
  XformUpdateViewport(ctx);
  return true;
}

bool AttachToDrawable(GLContext& ctx, Capabilities drawableFlags) {
  // The raster position is held relative to the old height, and moves when the new size is stored.
  const SurfaceState before = ctx.surface;
  SwDrawableAttach(ctx);
  // Puts back the size from before the attachment, so that the later size update can see the
  // difference. CtxRefreshDrawable, for one, recomputes the viewport only if the height changes
  // during its update.
  ctx.surface.width = before.width;
  ctx.surface.height = before.height;

  // A context that shares the textures may have changed which of them are complete meanwhile.
  const Capabilities oldCapabilities = ctx.capabilities;
  // Only the drawable's bits are replaced; the context's own options and processor bits stay.
  ctx.capabilities.CopyFrom(drawableFlags, kDrawableCapabilities);
  MarkDirty(ctx, ctx.capabilities != oldCapabilities
                     ? Dirty::kAll
                     : Dirty::kDepth | Dirty::kScissor | Dirty::kDrawBuffer | Dirty::kTextureObjects);

  // Has to follow SwDrawableAttach, because the set-up reads the visual of ctx.drawable.
  if (!ctx.device.hasDefaults && !FinishContext(ctx)) return false;
  SwBuffersAttach(ctx);
  // A first use or another window resets the viewport and scissor box to the window's size. Coming
  // back to the same window keeps what the application set and only recomputes what depends on the
  // drawable.
  return !ctx.device.initialized || IcdWindowChanged(ctx) ? AdoptWindow(ctx) : CtxRefreshDrawableViewport(ctx);
}

void DetachFromDrawable(GLContext& ctx) {
  SwBuffersDetachAll(ctx);
  ctx.access.mappedBuffers = {};
  ctx.drawable = nullptr;
}

bool CtxMakeCurrent(GLContext& ctx, Capabilities drawableFlags) {
  IcdSetCurrentContext(ctx);
  CtxLoadDispatch(ctx);
  ctx.device.ownerId = GetCurrentThreadId();
  ctx.device.surfaceBase = SurfGetPrimaryPointer();
  // Addresses mapped during an earlier use may no longer hold, so the next access has to map the
  // buffers again.
  ctx.access.mappedBuffers = {};
  ctx.access.refreshPending = true;

  if (!AttachToDrawable(ctx, drawableFlags)) {
    DetachFromDrawable(ctx);
    return false;
  }
  if (!ctx.device.initialized) {
    // Validation comes before the first access, because it may replace the access procedures that
    // CtxInitBufferRecords put in place.
    ctx.procs.validate(ctx);
    // A first access tells the chip and the kernel driver where the buffers are.
    const DeviceAccess access{ctx};
  }
  ctx.device.initialized = true;
  // Another context may have used the chip meanwhile, so none of its registers can be assumed to
  // hold this context's values.
  HwShadowMarkAllDirty(ctx);
  return true;
}

bool CtxLoseCurrent(GLContext& ctx) {
  // Refused in selection or feedback mode and between glBegin and glEnd, before anything has
  // changed, so the context stays attached.
  if (ctx.renderMode != GL_RENDER || InsideBeginEnd(ctx)) return false;
  // The queued words draw into the buffers of the drawable being left, so they go out before it is
  // detached.
  ctx.procs.flush(ctx);
  if (ctx.capabilities.Has(Capability::kFlipMode)) {
    ctx.procs.waitIdle(ctx);
    kDevice.waitIdle(ctx);
  }
  DetachFromDrawable(ctx);
  return true;
}

bool CtxShareLists(GLContext& ctx, GLContext& source) {
  ListShareObjects(ctx, source);
  TexShareNameTree(ctx, source);
  return true;
}

bool CtxResize(GLContext& ctx, int32_t width, int32_t height) {
  // Drawing queued for the old size has to finish before the buffers change.
  HwFlushAndWait(ctx);
  // In flip mode the chip owns the whole surface, and the mappings are kept across the resize.
  if (!ctx.capabilities.Has(Capability::kFlipMode)) ctx.access.mappedBuffers = {};
  if (!SwBuffersSetSize(ctx, width, height)) return false;
  XformUpdateViewport(ctx);
  NoteGeometryChanged(ctx);
  return true;
}

// Any depth other than 16 is treated as 32. The channel widths are counted from the masks: 0xF800,
// 0x07E0 and 0x001F give 5, 6 and 5 bits. Alpha exists only at 32 bits, and only if the pixel
// format has alpha bits.
void CtxSetVisualChannels(GLContext& ctx, int32_t bits) {
  const bool is16Bit = bits == 16;
  const bool hasAlpha = !is16Bit && ctx.services.icdContext->pfd.cAlphaBits != 0;
  VisualRecord& visual = ctx.visual;
  visual.colorBits = is16Bit ? 16 : 32;
  visual.redMask = is16Bit ? 0xF800 : 0xFF0000;
  visual.greenMask = is16Bit ? 0x07E0 : 0xFF00;
  visual.blueMask = is16Bit ? 0x001F : 0xFF;
  visual.alphaMask = hasAlpha ? 0xFF000000 : 0;
  visual.redBits = std::popcount(visual.redMask);
  visual.greenBits = std::popcount(visual.greenMask);
  visual.blueBits = std::popcount(visual.blueMask);
  visual.alphaBits = std::popcount(visual.alphaMask);
}

bool CtxRebindBuffers(GLContext& ctx, DrawableCore& core, int32_t width, int32_t height) {
  // The visual has to be right first, because the buffer records are then set up again for the new
  // pixel format.
  CtxSetVisualChannels(ctx, core.frontBuffer.bitsPerPixel);
  CtxInitBufferRecords(ctx);
  ctx.access.mappedBuffers = {};
  kDevice.evictTextures(ctx);

  // A failure here does not stop the rest: the viewport, surface base and validation are still
  // brought up to date, and the result is returned at the end.
  const bool sized = SwBuffersResize(ctx, width, height) && SwBuffersSetSize(ctx, width, height);
  XformUpdateViewport(ctx);
  NoteGeometryChanged(ctx);
  ctx.device.surfaceBase = SurfGetPrimaryPointer();
  ctx.procs.validate(ctx);
  return sized;
}

// Fills in only the address and pitch of out, decoded from the aperture register of the depth or
// colour window. The word's offset is relative to the start of the card's heap.
void CtxGetSurfaceInfo(GLContext& ctx, BufferBit bit, BufferObject& out) {
  const uint32_t window = bit == BufferBit::kDepth ? kDepthWindow : kColorWindow;
  const ChipExclusion exclusion{ctx};  // software access of other threads aims these windows
  const TileWord word{ctx.device.registers[ApertureRegister(window)]};
  out.address2 = ctx.device.heapBase + word.Offset();
  out.pitch = static_cast<int32_t>(word.Pitch());
}

void CtxSetCapFlags(GLContext& ctx, Capabilities flags, bool set) {
  ctx.access.mappedBuffers = {};
  ctx.capabilities.Assign(flags, set);
  // Marking is skipped when everything is dirty already.
  if (ctx.dirtyMask != Dirty::kAll) MarkDirty(ctx, Dirty::kAll);
}

// Passes on the layout of TileWord, so that the window layer can pack addresses the same way.
AddressFormat CtxGetAddressFormat(const GLContext&) {
  return {TileWord::kOffsetMask, TileWord::kPitchPosition, TileWord::kOffsetShift};
}

}  // namespace

constexpr GLContextOps kContextOps{
    .destroy = CtxDestroy,
    .loseCurrent = CtxLoseCurrent,
    .makeCurrent = CtxMakeCurrent,
    .shareLists = CtxShareLists,
    .copyAttributes = AttribCopyFromContext,
    .resize = CtxResize,
    .dispatchBlock = CtxDispatchBlockOf,
    .rebindBuffers = CtxRebindBuffers,
    .getSurfaceInfo = CtxGetSurfaceInfo,
    .setCapFlags = CtxSetCapFlags,
    .getAddressFormat = CtxGetAddressFormat,
};

bool CtxRefreshDrawable(GLContext& ctx) {
  // Saved before the update, which may overwrite it. A change of width alone leaves the viewport
  // transform as it is, while a change of height moves every row counted from the bottom.
  const int height = ctx.surface.height;
  if (!SwBuffersUpdateSize(ctx)) return false;
  if (height != ctx.surface.height) XformUpdateViewport(ctx);
  NoteGeometryChanged(ctx);
  return true;
}

// Recomputes the viewport even if the height is unchanged, as is needed when a context returns to
// a drawable.
bool CtxRefreshDrawableViewport(GLContext& ctx) {
  if (!CtxRefreshDrawable(ctx)) return false;
  XformUpdateViewport(ctx);
  return true;
}

bool CtxDisplayNotPaletted(GLContext& ctx) {
  int width = 0;
  int height = 0;
  int bits = 0;
  ctx.services.getDrawableDims(ctx, width, height, bits);
  return bits != kPalettedBits;
}

// Both values lie just above 2^-32: the first by a factor of 1 + 2^-16, for depths below 32 bits,
// and the second by 1 + 2^-23, the smallest step a float can hold there.
float HwPolygonOffsetResolution(const GLContext& ctx) {
  return ctx.visual.depthBits < 32 ? 0x1.0001p-32f : 0x1.000002p-32f;
}

}  // namespace qm
