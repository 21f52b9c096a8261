// Conversion of images for textures and colour tables: describe both ends of a span, then run it.
//
//   PixelSpan span;
//   PixInitUnpackSpan(ctx, span, width, height, format, type, pixels, packed);
//   span.dst.SetPacked(GL_RGBA, GL_UNSIGNED_BYTE, texels, width);
//   PixComputeSrcLayout(span);
//   PixComputeDstLayout(span);
//   if (!PixConvertImage(ctx, span, true)) return;
#pragma once

#include "soft/pixel/span.h"

namespace qm {

// Sets the size, and the source to a client image under the unpack modes or, with `packed`, tightly packed.
void PixInitUnpackSpan(const GLContext& ctx, PixelSpan& span, GLsizei width, GLsizei height, GLenum format, GLenum type,
                       const void* pixels, bool packed);
// Sets the size, and the destination to a client image under the pack modes.
void PixInitPackSpan(const GLContext& ctx, PixelSpan& span, GLsizei width, GLsizei height, GLenum format, GLenum type,
                     void* pixels);
// Sets the size, and the source to a rectangle of the read buffer given in GL's window coordinates.
void PixInitFramebufferSpan(const GLContext& ctx, PixelSpan& span, GLint x, GLint y, GLsizei width, GLsizei height);

// The store modes alone; `span.width` must be set.
void PixLoadUnpackModes(const GLContext& ctx, PixelSpan& span, bool packed);
void PixLoadPackModes(const GLContext& ctx, PixelSpan& span);

// Sets the source to packed unsigned bytes of a texture base format: luminance and intensity are read as red.
void PixSetTexelFormat(PixelSpan& span, GLsizei rowLength, GLenum baseFormat, const void* pixels);

// Derive the first row, the strides and the component counts, and set `bufferUnits`.
void PixComputeSrcLayout(PixelSpan& span);
void PixComputeDstLayout(PixelSpan& span);

// Clips a frame-buffer source to the drawable, adding what is removed in front to the destination's skips. False when
// nothing is left.
[[nodiscard]] bool PixClipReadRect(const GLContext& ctx, PixelSpan& span);

// Converts memory to memory; both layouts must be computed. With `transfer`, PixRefreshTransfer must have run.
// `firstStep`, when given, runs once for each row, in order, and produces that row in the source's format and type; it
// is handed `src.row`, which may be null. False after GL_OUT_OF_MEMORY.
[[nodiscard]] bool PixConvertImage(GLContext& ctx, PixelSpan& span, bool transfer, SpanStep firstStep = nullptr);

// Reads the frame-buffer source of a span into its colour destination, with pixel transfer. It clips (again, if the
// caller did), computes the destination layout and takes the hardware lock itself; no validation may be pending.
// False when nothing was read: clipped away, no lock, or after GL_OUT_OF_MEMORY.
bool PixCopyFramebufferToImage(GLContext& ctx, PixelSpan& span);

}  // namespace qm
