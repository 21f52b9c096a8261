// The record of one window or memory bitmap that contexts draw to. Drawables outlive contexts; IcdMutex guards their
// list.
#pragma once

#include <cstdint>

#include "base/owned.h"
#include "base/rect.h"
#include "icd/capabilities.h"
#include "icd/direct_draw.h"
#include "icd/drawable_core.h"
#include "os/ddraw.h"

namespace qm {

struct IcdContext;

struct Drawable {
  Drawable* next = nullptr;
  HDC hdc = nullptr;    // of the creation; a memory bitmap is found by it
  HWND hwnd = nullptr;  // null for a memory bitmap
  HWND topWindow = nullptr;
  WNDPROC savedWndProc = nullptr;  // null while the window is not subclassed

  uint32_t useCount = 0;             // bound contexts
  IcdContext* icdContext = nullptr;  // one of them
  Capabilities flags;

  // The client area, no larger than the display.
  POINT origin{};
  Rect rect;  // on the screen
  int32_t width = 0;
  int32_t height = 0;

  int32_t displayWidth = 0;
  int32_t displayHeight = 0;
  int32_t displayDepth = 0;
  int32_t surfaceWidth = 0;  // the display's, rounded up
  int32_t surfaceHeight = 0;
  DisplayMode surfaceMode;  // the mode in which the surfaces were last validated

  IDirectDrawClipper* clipper = nullptr;
  Rect clipBounds;  // what the core draws into
  bool clipBoundsChanged = false;
  OwnedArray<Rect> visibleRectStorage;

  RGNDATA* swapRects = nullptr;
  uint32_t swapRectCapacity = 0;

  bool revalidate = false;    // the surfaces have to be made again and the context's buffers rebound
  bool revalidating = false;  // no further revalidation may start
  bool windowDestroyed = false;
  void (*releaseBuffers)(Drawable&, uint32_t hwContext) = nullptr;  // null once it has run

  DrawableCore core;

  bool BuffersGone() const { return releaseBuffers == nullptr; }
  Rect Display() const { return {0, 0, displayWidth, displayHeight}; }
};

// Windows are found by their handle, and memory bitmaps, for which `window` is null, by their device context.
Drawable* IcdFindDrawable(HDC hdc, HWND window);

// Creates the drawable if there is none, and then corrects the visual's depth bits. Null on failure.
Drawable* IcdGetDrawable(HDC hdc, HWND window, VisualRecord& visual);

// Gives the window its own procedure back and destroys its drawable, unless a context is still bound to it.
void IcdReleaseWindow(HWND window, uint32_t hwContext);
void IcdDestroyAllDrawables();

[[nodiscard]] bool SurfSetupWindowBuffers(Drawable& drawable, VisualRecord& visual);
[[nodiscard]] bool SurfSetupMemoryBuffers(Drawable& drawable, VisualRecord& visual);
void SurfReleaseBuffers(Drawable& drawable, uint32_t hwContext);

// Releases the buffers of a destroyed window, unless another thread's context may be drawing to them. The last such
// thread does it at its next access or release. The caller holds IcdMutex.
void SurfReleaseDestroyedWindow(Drawable& drawable);

// Reads the client area's position and size again.
void SurfUpdateGeometry(Drawable& drawable);

// The same for a bound context's drawable, after which the context resizes its buffers.
bool IcdResizeDrawable(IcdContext& record);

bool SurfCheckMoved(DrawableCore& core, bool paint);

// Changes flags of a bound context's drawable, and the context's copy of them.
void IcdSetDrawableFlags(IcdContext& record, Capabilities flags, bool set);

inline RECT ToWindowsRect(const Rect& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }
inline Rect FromWindowsRect(const RECT& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }

}  // namespace qm
