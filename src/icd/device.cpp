/*
 * Fills the constant table through which the window layer calls the device. Many slots point
 * straight at routines of other modules, and the small functions here supply the rest. Those work
 * on the context passed to them and keep no state of their own. A clear request is only noted in
 * the context, for a later validation to find.
 */
#include "icd/device.h"

#include "core/command.h"
#include "hw/texture/card_memory.h"
#include "icd/buffer_regions.h"
#include "icd/command_buffer.h"
#include "icd/context_life.h"
#include "icd/drawable.h"
#include "icd/escape.h"
#include "icd/feature_flags.h"
#include "icd/hw_lock.h"
#include "icd/pixel_formats.h"

namespace qm {
namespace {

bool DevNullEntry() { return true; }

bool DevProcessAttach() {
  DevDetectMmx();
  return true;
}

// The device layer holds nothing for the process.
bool DevProcessDetach() { return true; }

uint32_t DevGetHwContextHandle(const GLContext& ctx) { return ctx.device.hwContext; }

bool HwGetBindStatus(const GLContext& ctx) { return ctx.device.bindStatus; }

// A null address leaves the former base in place, so a caller may pass on SurfGetPrimaryPointer()
// even if no address has been read yet.
void DevSetSurfaceBase(GLContext& ctx, uint8_t* primary) {
  if (primary) ctx.device.surfaceBase = primary;
}

void HwRequestClear(GLContext& ctx) {
  ctx.hw.pendingClear = true;
  ctx.beginMode = BeginMode::kNeedValidate;
}

void DevEvictTextures(GLContext& ctx) {
  TexDlEvictAll(ctx);
  // With the textures evicted, all state counts as changed. A mask that already says so needs no
  // second marking.
  if (ctx.dirtyMask != Dirty::kAll) MarkDirty(ctx, Dirty::kAll);
}

}  // namespace

// The extern declaration in the header gives this constexpr object external linkage.
constexpr DeviceInterface kDevice{
    .nullEntry = DevNullEntry,
    .videoMemoryBuffers = BufferBit::kBack | BufferBit::kDepth | BufferBit::kStencil | BufferBit::kAux,
    .processAttach = DevProcessAttach,
    .processDetach = DevProcessDetach,
    .queryDisplayMode = SurfQueryDisplayMode,
    .refreshPixelFormats = DevRefreshPixelFormats,
    .resetPixelFormats = DevResetPixelFormats,
    .createContext = CtxCreate,
    .getHwContextHandle = DevGetHwContextHandle,
    .destroyHwContext = EscDestroyHwContext,
    .setupWindowBuffers = SurfSetupWindowBuffers,
    .setupMemoryBuffers = SurfSetupMemoryBuffers,
    .releaseBuffers = SurfReleaseBuffers,
    .createRegionList = RegionListCreate,
    .destroyRegionList = RegionListDestroy,
    .attachDrawable = DevAttachDrawable,
    .getBindStatus = HwGetBindStatus,
    .queryHwActive = EscQueryHwActive,
    .setSurfaceBase = DevSetSurfaceBase,
    .requestClear = HwRequestClear,
    .evictTextures = DevEvictTextures,
    .saveTextures = TexDlSaveLevels,
    .waitIdle = HwWaitIdle,
    .flushIfFrontBuffer = FlushIfFrontBuffer,
    .lockSecondary = HwLockSecondary,
    .unlockSecondary = HwUnlockSecondary,
};

}  // namespace qm
