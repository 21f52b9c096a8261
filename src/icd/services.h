// What the window-system layer does for the rest of the driver. Every context holds a copy of this table.
#pragma once

#include <cstddef>

#include "os/handles.h"

namespace qm {

struct DrawableCore;
struct GLContext;
struct IcdContext;

struct OsServices {
  // All memory is zeroed, and a size of 0 gives null. A failed realloc leaves the old block as it was.
  void* (*malloc)(size_t bytes);
  void* (*calloc)(size_t count, size_t elementSize);
  void* (*realloc)(void* block, size_t bytes);
  void (*free)(void* block);
  void (*fatal)();

  // These two expect a bound drawable.
  DrawableCore* (*getDrawablePrivate)(GLContext& ctx);
  void (*getDrawableSize)(GLContext& ctx, int& width, int& height);

  IcdContext* icdContext;  // the record of the context that holds this copy

  HDC (*getDC)(HWND window);
  void (*releaseDC)(HWND window, HDC dc);
  HWND (*getWindow)(IcdContext* icdContext);
  void (*setCoopLevel)(DrawableCore& drawable, bool exclusive);
  // Leaves the outputs alone while no drawable is bound.
  void (*getDrawableDims)(GLContext& ctx, int& width, int& height, int& displayBits);
};

}  // namespace qm
