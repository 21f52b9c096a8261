/*
 * Offers pixel formats without keeping a table: an index stands for a set of bits, from which the
 * descriptor is computed on demand for the display's current depth. PixelFormatIndex packs a
 * wanted format into those bits and Describe unpacks them, so the two must change together.
 */
#include "sim/runtime/pixel_formats.h"

#include "os/win32.h"
#include "sim/system.h"

namespace sim {
namespace {

// A format's index, less 1, is made of these.
enum FormatBit { kDoubleBuffer = 1, kAlpha = 2, kAccum = 4, kDepth16 = 8, kDepth24 = 16, kStencil = 8 };
// Bits 1 to 16 give 32 combinations. The value 8 has two names because it means a 16-bit depth
// buffer alone, but a stencil buffer beside kDepth24.
constexpr int kFormatCount = 32;

PIXELFORMATDESCRIPTOR Describe(int bits, int displayBits) {
  PIXELFORMATDESCRIPTOR pfd{.nSize = sizeof pfd, .nVersion = 1, .iPixelType = PFD_TYPE_RGBA};
  pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | (bits & kDoubleBuffer ? PFD_DOUBLEBUFFER : PFD_SUPPORT_GDI);
  const bool deep = displayBits > 16;
  pfd.cColorBits = deep ? 32 : 16;
  pfd.cRedBits = pfd.cBlueBits = deep ? 8 : 5;
  pfd.cGreenBits = deep ? 8 : 6;
  pfd.cGreenShift = pfd.cBlueBits;
  pfd.cRedShift = static_cast<BYTE>(pfd.cBlueBits + pfd.cGreenBits);
  // On a 16-bit display the 5-6-5 colours fill the pixel, so the alpha bit changes nothing.
  if (deep && bits & kAlpha) {
    pfd.cAlphaBits = 8;
    pfd.cAlphaShift = 24;
  }
  if (bits & kAccum) {
    pfd.cAccumBits = 64;
    pfd.cAccumRedBits = pfd.cAccumGreenBits = pfd.cAccumBlueBits = pfd.cAccumAlphaBits = 16;
  }
  pfd.cDepthBits = bits & kDepth24 ? 24 : bits & kDepth16 ? 16 : 0;
  pfd.cStencilBits = bits & kDepth24 && bits & kStencil ? 8 : 0;
  return pfd;
}

}  // namespace

int PixelFormatIndex(const PixelFormat& format) {
  // Double buffering with 24 depth bits and stencil gives 1 + 16 + 8 = 25, so index 26. A stencil
  // wanted with 16 depth bits or fewer is dropped.
  int bits = (format.doubleBuffer ? kDoubleBuffer : 0) | (format.alpha ? kAlpha : 0) | (format.accum ? kAccum : 0);
  if (format.depthBits > 16) {
    bits |= kDepth24 | (format.stencil ? kStencil : 0);
  } else if (format.depthBits > 0) {
    bits |= kDepth16;
  }
  return bits + 1;
}

}  // namespace sim

using namespace sim;

int WINAPI GetPixelFormat(HDC dc) {
  LockedSystem system;
  const auto* context = system->gdi.Find<DeviceContext>(dc);
  return context ? context->pixelFormat : 0;
}

int WINAPI DescribePixelFormat(HDC dc, int format, UINT size, PIXELFORMATDESCRIPTOR* descriptor) {
  LockedSystem system;
  if (!system->gdi.Find<DeviceContext>(dc) || format < 1 || format > kFormatCount || size != sizeof *descriptor ||
      SystemCallFails("DescribePixelFormat")) {
    return 0;
  }
  *descriptor = Describe(format - 1, system->kernel.memory.Mode().bits);
  return kFormatCount;
}
