/*
 * Tests pixel format descriptors against the display mode, adjusts them to it, and caches pointers
 * to those that pass. DevRefreshPixelFormats fills the cache on first use and answers from it
 * until DevResetPixelFormats empties it, both under IcdMutex. Since kOwnFormats is empty, the
 * cached count is 0.
 */
#include "icd/pixel_formats.h"

#include <array>
#include <bit>

#include "icd/device.h"
#include "icd/locks.h"

namespace qm {
namespace {

// The formats that applications choose from are the kernel display driver's; this module adds none to them.
constexpr std::span<PIXELFORMATDESCRIPTOR> kOwnFormats;

// Holds pointers and not copies, so the descriptors must outlive the cache.
struct FormatCache {
  std::array<const PIXELFORMATDESCRIPTOR*, 16> formats{};
  int count = 0;
  bool needsRefresh = true;
};

constinit FormatCache cache;

void AssignFlags(PIXELFORMATDESCRIPTOR& pfd, DWORD flags, bool on) {
  pfd.dwFlags = on ? pfd.dwFlags | flags : pfd.dwFlags & ~flags;
}

// Takes the channel's position from the zeros below the mask and its width from the run of ones:
// 0x07E0 gives shift 5 and 6 bits. A mask of 0 gives 0 for both.
void DescribeChannel(uint32_t mask, BYTE& bits, BYTE& shift) {
  shift = mask == 0 ? 0 : static_cast<BYTE>(std::countr_zero(mask));
  bits = static_cast<BYTE>(std::countr_one(mask >> shift));
}

}  // namespace

// The descriptor is edited along the way, so even a rejected one may come back with changed flags.
bool PfdMatchesMode(PIXELFORMATDESCRIPTOR& pfd, const DisplayFormat& display, bool rejectDeepDepth) {
  const bool suitsDisplay = pfd.cColorBits == display.bits;
  AssignFlags(pfd, PFD_DRAW_TO_WINDOW, suitsDisplay);
  if (rejectDeepDepth && pfd.cDepthBits >= 24) return false;

  const bool doubleBuffer = (pfd.dwFlags & PFD_DOUBLEBUFFER) != 0;
  AssignFlags(pfd, PFD_SUPPORT_GDI, !doubleBuffer);
  if (doubleBuffer) AssignFlags(pfd, PFD_DRAW_TO_BITMAP, false);
  // A single-buffered format of another depth goes on, having only lost PFD_DRAW_TO_WINDOW; a
  // double-buffered one is refused.
  if (doubleBuffer && !suitsDisplay) return false;

  AssignFlags(pfd, PFD_NEED_PALETTE | PFD_NEED_SYSTEM_PALETTE, pfd.cColorBits == 8 && pfd.iPixelType == PFD_TYPE_RGBA);
  if (pfd.cColorBits == 16 || pfd.cColorBits == 32) {
    DescribeChannel(display.redMask, pfd.cRedBits, pfd.cRedShift);
    DescribeChannel(display.greenMask, pfd.cGreenBits, pfd.cGreenShift);
    DescribeChannel(display.blueMask, pfd.cBlueBits, pfd.cBlueShift);
  }
  return true;
}

int PfdFilterByMode(std::span<PIXELFORMATDESCRIPTOR> formats, std::span<const PIXELFORMATDESCRIPTOR*> list) {
  const DisplayFormat display = kDevice.queryDisplayMode();
  // Zero bits means that there is no mode to match against, so no format is listed.
  if (display.bits == 0) return 0;
  size_t count = 0;
  for (PIXELFORMATDESCRIPTOR& pfd : formats)
    if (count < list.size() && pfd.cColorBits == display.bits && PfdMatchesMode(pfd, display, false))
      list[count++] = &pfd;
  return static_cast<int>(count);
}

int DevRefreshPixelFormats(PIXELFORMATDESCRIPTOR* destination, int index) {
  IcdMutexLock lock;
  if (cache.needsRefresh) cache.count = PfdFilterByMode(kOwnFormats, cache.formats);
  cache.needsRefresh = false;

  // A null destination asks for the count alone, and the index is then not looked at.
  if (!destination) return cache.count;
  if (index < 0 || index >= cache.count) return 0;
  *destination = *cache.formats[index];
  return cache.count;
}

void DevResetPixelFormats() {
  IcdMutexLock lock;
  cache = {};
}

}  // namespace qm
