// What the GL core sees of the window that a context draws to.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "base/rect.h"
#include "icd/buffer_object.h"
#include "icd/visual.h"

namespace qm {

struct Drawable;
struct DrawableCore;
struct RegionList;

inline constexpr uint32_t kFillAllBits = 0xFFFFFFFF;

struct DrawableCallbacks {
  void* (*allocate)(size_t size);  // zeroed, like the next two
  void* (*allocateArray)(size_t count, size_t size);
  void* (*reallocate)(void* block, size_t size);  // frees the old block even when it fails
  void (*free)(void* block);
  // A swap hint, in GL window coordinates.
  void (*addClipRect)(DrawableCore&, int32_t x, int32_t y, int32_t width, int32_t height);
  // The rectangle that the core draws into, with rows running downward.
  void (*setBounds)(DrawableCore&, int32_t x, int32_t y, int32_t width, int32_t height);
  // True when the window is where it was; the visible rectangles are then up to date.
  bool (*checkMoved)(DrawableCore&, bool paint);
};

struct DrawableCore {
  VisualRecord visual{};

  // The size to which the core last sized its buffers. The window layer zeroes both to have them sized again.
  int32_t coreWidth = 0;
  int32_t coreHeight = 0;
  bool yInverted = false;  // rows run downward: true for every window

  BufferObject frontBuffer;
  BufferObject backBuffer;
  BufferObject accumBuffer;
  BufferObject depthBuffer;
  BufferObject stencilBuffer;
  BufferObject ownershipMask;  // one bit a pixel, set where the window is visible

  // Changes whenever the window moves or is destroyed, or the memory of a buffer is given up.
  std::atomic<uint32_t> generation = 0;

  // The visible parts of the bounds in drawable coordinates; current inside an access bracket on the front buffer.
  uint32_t visibleRectCount = 0;
  Rect* visibleRects = nullptr;

  // The part of the drawable that lies on the display, in drawable coordinates, as of the last front lock.
  Rect onDisplay;

  // Where the drawable's pixel (0, 0) lies in the chip's coordinates. Inside an access bracket, window coordinates
  // carry this offset. It is 0 unless the front buffer is drawn to, and negative over the display's left or top edge.
  int32_t drawOriginX = 0;
  int32_t drawOriginY = 0;

  uint32_t fillMask = kFillAllBits;  // the bits of each element that the next depth fill may change

  DrawableCallbacks callbacks{};
  void (*destroyNotify)(DrawableCore&) = nullptr;  // set by the software buffer records
  Drawable* self = nullptr;
  RegionList* regionList = nullptr;
};

}  // namespace qm
