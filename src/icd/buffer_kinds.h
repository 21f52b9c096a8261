// The set-up of each kind of buffer object, and what the kinds have in common.
#pragma once

#include <cstdint>

#include "base/rect.h"
#include "icd/buffer_object.h"
#include "os/ddraw.h"

namespace qm {

struct DisplayMode;
struct Drawable;

// The primary surface. Also decides whether the window is full screen, and whether it flips.
[[nodiscard]] bool BufInitFront(BufferObject& front, DrawableCore& core, bool doubleBuffer);

// The others get their memory from their first update.
void BufInitOffscreen(BufferObject& buffer, int32_t bits);
void BufInitDepth(BufferObject& buffer, int32_t bits);  // provides 32 bits for 24
void BufInitSystem(BufferObject& buffer, int32_t bits);
void BufInitDib(BufferObject& buffer, int32_t bits);

// The bitmap that is selected into the drawable's memory device context.
[[nodiscard]] bool BufInitBitmapColor(BufferObject& buffer, DrawableCore& core, int32_t bits);

// The memory device context that draws into a DIB-section buffer, or null.
HDC BufDibContext(const BufferObject& buffer);

// The DirectDraw surface that holds the buffer, or null. For the front buffer, see SurfPrimary.
IDirectDrawSurface* BufSurfaceOf(const BufferObject& buffer);

// Makes the buffer's off-screen surface.
HRESULT BufCreateSurface(BufferObject& buffer, int32_t width, int32_t height, bool inVideoMemory);

// Leaves the buffer empty, of the given kind.
void BufReset(BufferObject& buffer, BufferKind kind, const BufferOps& ops, int32_t bits);
void BufSetPixelSize(BufferObject& buffer, int32_t bits);

// After a release: clears the addresses, and makes sure that neither a context nor a swap goes on using the memory.
void BufForgetMemory(BufferObject& buffer, DrawableCore& core);

// For a released buffer whose window is gone: from now on its updates and locks fail, and the rest does nothing.
void BufRetire(BufferObject& buffer);

// Moves the buffer to system memory. Each later update tries video memory again.
UpdateResult BufFallBack(BufferObject& buffer, DrawableCore& core, BufferBit bit);

// Locks the surface, retrying after errors other than its loss, and stores the address and the pitch.
LockResult BufLockSurface(BufferObject& buffer, const Drawable& drawable, IDirectDrawSurface& surface, RECT* area);
bool BufUnlockSurface(BufferObject& buffer, IDirectDrawSurface& surface);

// Fills a rectangle of the front buffer or of an off-screen surface, in the surface's own coordinates.
void BufBlitFill(BufferObject& buffer, Drawable& drawable, uint32_t value, const Rect& area);

// Stores the mode in the drawable, with a surface width that is a multiple of `widthStep`.
void BufTakeDisplayMode(Drawable& drawable, const DisplayMode& mode, int32_t widthStep);

// The rows of a window's buffers, on the screen or in a DIB section, are whole multiples of this.
inline constexpr int32_t kRowAlignmentBits = 128;

// The width of a tile in pixels.
constexpr int32_t BufTilePixels(int32_t bits) { return bits == 16 ? 64 : 32; }

}  // namespace qm
