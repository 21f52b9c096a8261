// The pixel paths as the rest of the driver sees them: life cycle, validation and the bodies of the drawing commands.
#pragma once

#include "api/gl_types.h"

namespace qm {

struct GLContext;

// Sets the defaults, once, at creation; needs only the visual. A display-mode change needs no call, since every
// validation marks the derived tables stale.
void PixStateInit(GLContext& ctx);
void PixStateFree(GLContext& ctx);

// The pixel group of ValidateState: the read buffer, the fragment store of rectangles and PixRefreshTransfer.
void ValidatePixelTransfer(GLContext& ctx);

// Brings `transferNeeded` and all else that derives from the transfer state and the maps up to date. Commands that
// convert images without running ValidateState call it first. Leaves `dirtyMask` alone.
void PixRefreshTransfer(GLContext& ctx);

// The whole of glDrawPixels, every check included. With `packed` the image is as PixUnpackImage left it.
void PixDrawPixelsExec(GLContext& ctx, GLsizei width, GLsizei height, GLenum format, GLenum type, const void* pixels,
                       bool packed);

struct BitmapDesc {
  GLsizei width;
  GLsizei height;
  float xorig;
  float yorig;
  float xmove;
  float ymove;
};

// The whole of glBitmap, every check included. With `packed` the bits are as PixUnpackImage left them.
void PixBitmapExec(GLContext& ctx, const BitmapDesc& bitmap, const GLubyte* bits, bool packed);

// Chooses the bitmap renderer for the validated state.
void PixPickBitmapRenderer(GLContext& ctx);

// Packs the 128 bytes of the polygon stipple into the rasterizer's 32 words, first byte most significant.
void SwPackStipple(GLContext& ctx);

}  // namespace qm
