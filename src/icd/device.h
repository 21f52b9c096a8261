// The one table through which the window layer reaches the device. The rendering code, whose needs never vary, calls
// the same routines directly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "icd/buffer_object.h"
#include "icd/direct_draw.h"
#include "icd/services.h"
#include "icd/visual.h"
#include "os/win32.h"

namespace qm {

struct DeviceInterface {
  bool (*nullEntry)();
  BufferMask videoMemoryBuffers;  // the buffers whose off-screen surfaces go into video memory

  bool (*processAttach)();
  bool (*processDetach)();

  DisplayFormat (*queryDisplayMode)();
  int (*refreshPixelFormats)(PIXELFORMATDESCRIPTOR* destination, int index);
  void (*resetPixelFormats)();

  GLContext* (*createContext)(const OsServices&, const VisualRecord&);
  uint32_t (*getHwContextHandle)(const GLContext&);
  bool (*destroyHwContext)(HDC, uint32_t hwContext);

  bool (*setupWindowBuffers)(Drawable&, VisualRecord&);
  bool (*setupMemoryBuffers)(Drawable&, VisualRecord&);
  void (*releaseBuffers)(Drawable&, uint32_t hwContext);
  void (*createRegionList)(DrawableCore&);
  void (*destroyRegionList)(DrawableCore&);

  bool (*attachDrawable)(GLContext&);
  bool (*getBindStatus)(const GLContext&);
  std::optional<bool> (*queryHwActive)(GLContext&, HDC);
  void (*setSurfaceBase)(GLContext&, uint8_t* primary);
  void (*requestClear)(GLContext&);

  void (*evictTextures)(GLContext&);
  void (*saveTextures)(GLContext&);
  void (*waitIdle)(GLContext&);
  void (*flushIfFrontBuffer)(GLContext&);
  void (*lockSecondary)(GLContext&);
  void (*unlockSecondary)(GLContext&);
};

extern const DeviceInterface kDevice;

}  // namespace qm
