/*
 * Describes the two ends of an image conversion and starts it. The init functions record size,
 * format, type and store modes in a PixelSpan, whose layouts are then computed elsewhere, and
 * PixConvertImage builds the chain of steps and runs it over the rows. Frame-buffer sources are
 * clipped first, which moves the destination's skips along with them.
 */
#include "soft/pixel/convert.h"

#include "core/context.h"
#include "soft/pixel/destination_steps.h"
#include "soft/pixel/row_loops.h"
#include "soft/pixel/span_chain.h"

namespace qm {
namespace {

constexpr PixelStoreModes kPackedModes{.alignment = 1};

template <class Byte>
void LoadModes(SpanImage<Byte>& image, const PixelStoreModes& modes, int32_t width) {
  // A row length of 0 means that rows are as long as the image is wide, so the width has to be
  // final by now.
  image.rowLength = modes.rowLength > 0 ? modes.rowLength : width;
  image.alignment = modes.alignment;
  image.skipPixels = modes.skipPixels;
  image.skipRows = modes.skipRows;
  image.swapBytes = modes.swapBytes;
  image.lsbFirst = modes.lsbFirst;
}

// Clips `count` pixels that start at `position` and follow each other by `step` to the lines [0, size).
bool ClipReadAxis(int64_t& position, int32_t step, int32_t size, int32_t& count, int64_t& skipped) {
  // Measured from the edge where the walk enters. With position 12, step -1, size 10 and count 5
  // this is -3, so three pixels are dropped, and the walk starts at 9 with two left.
  const int64_t fromEdge = step > 0 ? position : size - 1 - position;
  const int64_t before = Max<int64_t>(-fromEdge, 0);
  const int64_t end = Min<int64_t>(count, size - fromEdge);
  // Nothing has been written yet, so an axis that is clipped away keeps its values.
  if (end <= before) return false;
  position += before * step;
  count = static_cast<int32_t>(end - before);
  skipped += before;
  return true;
}

}  // namespace

void PixLoadUnpackModes(const GLContext& ctx, PixelSpan& span, bool packed) {
  LoadModes(span.src, packed ? kPackedModes : ctx.pixel.store.unpackModes, span.width);
}

void PixLoadPackModes(const GLContext& ctx, PixelSpan& span) {
  LoadModes(span.dst, ctx.pixel.store.packModes, span.width);
}

void PixInitUnpackSpan(const GLContext& ctx, PixelSpan& span, GLsizei width, GLsizei height, GLenum format, GLenum type,
                       const void* pixels, bool packed) {
  span.width = width;
  span.height = height;
  span.src.SetPacked(format, type, static_cast<const uint8_t*>(pixels), width);
  PixLoadUnpackModes(ctx, span, packed);
}

void PixInitPackSpan(const GLContext& ctx, PixelSpan& span, GLsizei width, GLsizei height, GLenum format, GLenum type,
                     void* pixels) {
  span.width = width;
  span.height = height;
  span.dst.SetPacked(format, type, static_cast<uint8_t*>(pixels), width);
  PixLoadPackModes(ctx, span);
}

void PixInitFramebufferSpan(const GLContext& ctx, PixelSpan& span, GLint x, GLint y, GLsizei width, GLsizei height) {
  span.width = width;
  span.height = height;
  span.readX = x;
  // On an inverted surface GL's row 0 is the last one: with height 480, y = 0 becomes 479. The
  // 64-bit arithmetic keeps an extreme y from overflowing.
  span.readY = ctx.surface.yInverted ? int64_t{ctx.surface.height} - 1 - y : y;
  span.src.SetPacked(GL_RGBA, GL_FLOAT, nullptr, width);
}

void PixSetTexelFormat(PixelSpan& span, GLsizei rowLength, GLenum baseFormat, const void* pixels) {
  GLenum format = baseFormat;
  if (baseFormat == GL_LUMINANCE || baseFormat == GL_INTENSITY) format = GL_RED;
  if (baseFormat == GL_LUMINANCE_ALPHA) format = kFormatRedAlpha;
  span.src.SetPacked(format, GL_UNSIGNED_BYTE, static_cast<const uint8_t*>(pixels), rowLength);
}

bool PixClipReadRect(const GLContext& ctx, PixelSpan& span) {
  // The rows are not looked at once the columns are gone, and a failure on the rows leaves the
  // columns already clipped.
  return ClipReadAxis(span.readX, 1, ctx.surface.width, span.width, span.dst.skipPixels) &&
         ClipReadAxis(span.readY, ctx.surface.yStep, ctx.surface.height, span.height, span.dst.skipRows);
}

bool PixConvertImage(GLContext& ctx, PixelSpan& span, bool transfer, SpanStep firstStep) {
  span.stepCount = 0;
  if (firstStep) span.Append(firstStep);
  SpanPickChain(ctx, span, {PixelOperation::kMemoryToMemory, transfer});
  // An empty chain means that no conversion is needed, but the rows still have to be moved. A
  // `firstStep` counts as a step, so no copy is added after it.
  if (span.stepCount == 0) span.Append(SpanCopyRaw);
  return PixConvertRows(ctx, span);
}

}  // namespace qm
