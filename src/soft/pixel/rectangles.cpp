/*
 * Carries out pixel rectangles between client memory and the framebuffer, or within the
 * framebuffer. Each path describes the job in a PixelSpan, clips it, and lets the row loops move
 * the rows through the chain that SpanPickChain sets up; some draws go to a direct writer instead.
 * Clipping comes before the memory layout is computed, since it changes the skips that the layout
 * starts from. Buffer access comes before validation, and validation before any procedure is
 * picked. The access objects release in their destructors, so they have to stay in scope until the
 * last row is done.
 */
#include "soft/pixel/rectangles.h"

#include "core/validate.h"
#include "icd/access.h"
#include "soft/buffer/depth_buffer.h"
#include "soft/pixel/convert.h"
#include "soft/pixel/direct16.h"
#include "soft/pixel/pixel.h"
#include "soft/pixel/row_loops.h"
#include "soft/pixel/span_chain.h"

namespace qm {
namespace {

// The buffers that hold the data of a format, if it is not colour.
BufferMask DepthStencilMask(GLenum format) {
  if (format == GL_STENCIL_INDEX) return BufferBit::kDepth | BufferBit::kStencil;
  return format == GL_DEPTH_COMPONENT ? BufferBit::kDepth : BufferMask{};
}

BufferMask ReadMask(const GLContext& ctx, GLenum format) {
  const BufferMask mask = DepthStencilMask(format);
  // An empty mask means colour, which is read from the current read buffers.
  return mask ? mask : ctx.access.readMask;
}

// Puts the destination at the raster position, under the zoom.
void PixInitDrawSpan(const GLContext& ctx, PixelSpan& span) {
  const Vec4& raster = ctx.rasterPos.vertex.window;
  const PixelTransfer& transfer = ctx.pixel.modes.transfer;
  span.columns = ZoomAxis::At(raster.x, transfer.zoomX);
  // The extra quantum settles a tie between two rows as it comes out on a y-inverted drawable.
  span.rows = ctx.surface.yInverted ? ZoomAxis::At(raster.y, -transfer.zoomY)
                                    : ZoomAxis::At(double{raster.y} + kCoordQuantum, transfer.zoomY);
  // Colour images bring no depth, so their fragments take that of the raster position.
  span.depthValue = DepthBufFragmentZ(ctx, raster.z);
}

void PixInitReadSpan(const GLContext& ctx, PixelSpan& span, GLint x, GLint y, GLsizei width, GLsizei height,
                     GLenum format, GLenum type, void* pixels) {
  PixInitFramebufferSpan(ctx, span, x, y, width, height);
  // For colour, the format that PixInitFramebufferSpan chose is left alone.
  if (DepthStencilMask(format)) span.src.format = format;
  PixInitPackSpan(ctx, span, width, height, format, type, pixels);
}

void PixInitCopySpan(const GLContext& ctx, PixelSpan& span, GLint x, GLint y, GLsizei width, GLsizei height,
                     GLenum format) {
  PixInitFramebufferSpan(ctx, span, x, y, width, height);
  span.src.format = format;
  span.bufferUnits = true;
  PixInitDrawSpan(ctx, span);
}

// Adds the pixels and rows that it removes in front to the source's skips.
[[nodiscard]] bool PixClipDrawRect(PixelSpan& span, const Rect& box) {
  // False means that nothing is left to draw. When the columns are already empty the rows are not
  // clipped, so the span is then only half updated and must not be used.
  return span.columns.Clip(box.left, box.right, span.width, span.src.skipPixels) &&
         span.rows.Clip(box.top, box.bottom, span.height, span.src.skipRows);
}

// What one end loses moves the other end.
[[nodiscard]] bool PixClipCopyRect(const GLContext& ctx, PixelSpan& span) {
  // The read clip leaves the pixels it dropped in front in the destination's skips, and the two
  // Skip calls move the zoomed destination on by as many. The draw clip then does the reverse
  // through the source's skips. If the first drops 3 pixels on the left, the destination starts 3
  // source pixels later; if the second drops 2 more, readX moves on by 2.
  if (!PixClipReadRect(ctx, span)) return false;
  span.columns.Skip(span.dst.skipPixels);
  span.rows.Skip(span.dst.skipRows);
  if (!PixClipDrawRect(span, ctx.clipBox)) return false;
  span.readX += span.src.skipPixels;
  // Rows are counted in the image's direction, so yStep turns the count into a distance in the
  // buffer.
  span.readY += span.src.skipRows * ctx.surface.yStep;
  return true;
}

void PixDrawPixelsGeneric(GLContext& ctx, PixelSpan& span) {
  if (!PixClipDrawRect(span, ctx.clipBox)) return;
  PixComputeSrcLayout(span);
  SpanPickChain(ctx, span, {PixelOperation::kDrawPixels});
  PixDrawRows(ctx, span);
}

bool ReadToMemory(GLContext& ctx, PixelSpan& span, PixelOperation operation) {
  if (!PixClipReadRect(ctx, span)) return false;
  PixComputeDstLayout(span);

  const BufferMask mask = ReadMask(ctx, span.src.format);
  const PixelAccess access{ctx, mask};
  if (!access) return false;
  // Only the pixel group is validated, since reading draws no fragments.
  ValidatePixelTransfer(ctx);
  // Declared after the access object, and so ended before it on every return.
  const SoftwareAccess hook{ctx, mask, SoftwareKind::kRead};
  // The span may come from the caller of PixCopyFramebufferToImage, so the chain is picked from an
  // empty list of steps whatever the span held.
  span.stepCount = 0;
  SpanPickChain(ctx, span, {operation});
  return PixReadRows(ctx, span);
}

}  // namespace

void PixDrawPixels(GLContext& ctx, GLsizei width, GLsizei height, GLenum format, GLenum type, const void* pixels,
                   bool packed) {
  // The colour draw buffers are included for every format, and depth or stencil images add the
  // buffers that hold their own data.
  const BufferMask mask = ctx.access.drawMask | DepthStencilMask(format);
  const PixelAccess access{ctx, mask};
  if (!access) return;
  ValidateAllState(ctx);
  const SoftwareAccess hook{ctx, mask, SoftwareKind::kDraw};

  PixelSpan span;
  PixInitUnpackSpan(ctx, span, width, height, format, type, pixels, packed);
  PixInitDrawSpan(ctx, span);
  const DirectImageWriter direct = PixPickDirect16(ctx, format, type);
  if (!direct) return PixDrawPixelsGeneric(ctx, span);
  // The direct writer has its own box, so clipping waits until the path is known. Each path clips
  // exactly once, because a second clip would add to the skips again.
  if (!PixClipDrawRect(span, PixDirectBox(ctx))) return;
  PixComputeSrcLayout(span);
  direct(ctx, span);
}

void PixReadPixels(GLContext& ctx, GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type,
                   void* pixels) {
  PixelSpan span;
  PixInitReadSpan(ctx, span, x, y, width, height, format, type, pixels);
  ReadToMemory(ctx, span, PixelOperation::kReadPixels);
}

void PixCopyPixels(GLContext& ctx, GLint x, GLint y, GLsizei width, GLsizei height, GLenum format) {
  PixelSpan span;
  PixInitCopySpan(ctx, span, x, y, width, height, format);
  if (!PixClipCopyRect(ctx, span)) return;

  // Stencil values make no fragments, so they alone leave the draw buffers untouched.
  const BufferMask mask = ReadMask(ctx, format) | (format == GL_STENCIL_INDEX ? BufferMask{} : ctx.access.drawMask);
  const PixelAccess access{ctx, mask};
  if (!access) return;
  ValidateAllState(ctx);
  // Reads and writes alternate row by row, so one access has to cover both for the whole copy.
  const SoftwareAccess hook{ctx, mask, SoftwareKind::kBoth};
  SpanPickChain(ctx, span, {PixelOperation::kCopyPixels});
  PixCopyRows(ctx, span);
}

// False covers an empty rectangle after clipping, refused access and failed row buffers alike; the
// caller can't tell them apart.
bool PixCopyFramebufferToImage(GLContext& ctx, PixelSpan& span) {
  return ReadToMemory(ctx, span, PixelOperation::kFramebufferToTexture);
}

}  // namespace qm
