/*
 * Keeps a doubly linked list of context records, headed by defaultIcdContext. IcdCreateContext
 * reads the pixel format, builds the GL context and links the record; IcdDestroyContext tears
 * these down. The lookups walk the list under IcdMutex, which nests, since IcdFindOwnContext calls
 * IcdFindContextByWindow while holding it. A returned pointer is no longer protected once the
 * function returns, unless the caller holds the mutex as well.
 */
#include "icd/icd_context.h"

#include "core/context.h"
#include "icd/context_procs.h"
#include "icd/device.h"
#include "icd/drawable.h"
#include "icd/locks.h"
#include "icd/memory.h"
#include "icd/os_services.h"

namespace qm {

constinit IcdContext defaultIcdContext;

namespace {

// Starts at 1 because 0 means no context. It is advanced under IcdMutex, and a failed creation
// still uses up its number.
uint32_t nextHandle = 1;

void IcdLinkContext(IcdContext& record) {
  record.prev = &defaultIcdContext;
  record.next = defaultIcdContext.next;
  if (record.next) record.next->prev = &record;
  defaultIcdContext.next = &record;
}

void IcdUnlinkContext(IcdContext& record) {
  // A linked record has a non-null `prev`, if only the list head, so removing the first record
  // needs no special case.
  record.prev->next = record.next;
  if (record.next) record.next->prev = record.prev;
}

bool IcdCreateGlContext(IcdContext& record) {
  record.visual = IcdVisualFromPfd(record.pfd);
  record.glContext = kDevice.createContext(IcdServicesFor(&record), record.visual);
  return record.glContext != nullptr;
}

uint32_t ChannelMask(unsigned bits, unsigned shift) {
  // The shift is done in 64 bits so that a 32-bit channel works. With 5 bits at shift 11, (32 - 1)
  // << 11 gives 0xF800. Impossible widths or shifts give 0 instead of an undefined shift.
  return bits > 32 || shift >= 32 ? 0 : static_cast<uint32_t>(((uint64_t{1} << bits) - 1) << shift);
}

}  // namespace

VisualRecord IcdVisualFromPfd(const PIXELFORMATDESCRIPTOR& pfd) {
  return {
      .doubleBuffer = (pfd.dwFlags & PFD_DOUBLEBUFFER) != 0,
      .stereo = (pfd.dwFlags & PFD_STEREO) != 0,
      .hasAccum = pfd.cAccumBits != 0,
      .hasDepth = pfd.cDepthBits != 0,
      .hasStencil = pfd.cStencilBits != 0,
      .redBits = pfd.cRedBits,
      .greenBits = pfd.cGreenBits,
      .blueBits = pfd.cBlueBits,
      .alphaBits = pfd.cAlphaBits,
      .redMask = ChannelMask(pfd.cRedBits, pfd.cRedShift),
      .greenMask = ChannelMask(pfd.cGreenBits, pfd.cGreenShift),
      .blueMask = ChannelMask(pfd.cBlueBits, pfd.cBlueShift),
      .alphaMask = ChannelMask(pfd.cAlphaBits, pfd.cAlphaShift),
      .colorBits = pfd.cColorBits,
      .accumRedBits = pfd.cAccumRedBits,
      .accumGreenBits = pfd.cAccumGreenBits,
      .accumBlueBits = pfd.cAccumBlueBits,
      .accumAlphaBits = pfd.cAccumAlphaBits,
      .depthBits = pfd.cDepthBits,
      .stencilBits = pfd.cStencilBits,
      .auxBuffers = 0,
      .isBitmap = false,
  };
}

IcdContext* IcdCreateContext(HDC hdc) {
  const int pixelFormat = GetPixelFormat(hdc);
  PIXELFORMATDESCRIPTOR pfd{};
  if (pixelFormat == 0 || DescribePixelFormat(hdc, pixelFormat, sizeof pfd, &pfd) == 0) return nullptr;
  pfd.iLayerType = PFD_MAIN_PLANE;

  IcdContext* record = IcdNew<IcdContext>();
  if (!record) return nullptr;
  record->pixelFormat = pixelFormat;
  record->pfd = pfd;
  record->hdc = hdc;
  record->window = record->lastWindow = WindowFromDC(hdc);

  IcdMutexLock lock;
  record->handle = nextHandle++;
  if (!IcdCreateGlContext(*record)) {
    IcdDelete(record);
    return nullptr;
  }
  // Linked only once the GL context exists, so a lookup cannot find a half-built record and the
  // failure path has nothing to unlink.
  IcdLinkContext(*record);
  return record;
}

void IcdDestroyContext(IcdContext& record) {
  IcdMutexLock lock;
  GLContext& ctx = *record.glContext;

  // The handle outlives the context, because the window's video memory is given back under it.
  const uint32_t hwContext = kDevice.getHwContextHandle(ctx);
  // Cleared before the teardown, so that a search by this window no longer finds the record while
  // its GL context is being destroyed. lastWindow still names the window to give back below.
  record.window = nullptr;
  ctx.ops.destroy(ctx);
  IcdUnlinkContext(record);
  IcdReleaseWindow(record.lastWindow, hwContext);
  kDevice.destroyHwContext(record.hdc, hwContext);
  IcdDelete(&record);
  kDevice.resetPixelFormats();
}

IcdContext* IcdLookupContext(uint32_t handle) {
  IcdMutexLock lock;
  IcdContext* record = defaultIcdContext.next;
  while (record && record->handle != handle) record = record->next;
  return record;
}

IcdContext* IcdFindContextByWindow(HWND window, IcdContext* after) {
  IcdMutexLock lock;
  // Passing the previous result as `after` steps through all the records of one window; null
  // starts behind the list head.
  IcdContext* record = (after ? *after : defaultIcdContext).next;
  while (record && record->window != window) record = record->next;
  return record;
}

IcdContext* IcdFindOwnContext(HWND window) {
  // Held across the whole loop, so that no record is unlinked between one step and the next.
  IcdMutexLock lock;
  IcdContext* record = IcdFindContextByWindow(window);
  while (record && !record->IsBoundToCaller()) record = IcdFindContextByWindow(window, record);
  return record;
}

bool IcdWindowChanged(const GLContext& ctx) {
  const IcdContext& record = *ctx.services.icdContext;
  return record.window != record.lastWindow;
}

void IcdNotifyProcTable(GLContext& ctx, const DispatchTable& table) {
  // Does nothing when the record has no callback.
  if (const SetProcTable notify = ctx.services.icdContext->setProcTable) notify(&table);
}

}  // namespace qm
