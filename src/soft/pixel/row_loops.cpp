/*
 * Moves a pixel rectangle one row at a time: a row is taken from memory or from the span's reader,
 * run through the conversion steps, and left in memory or given to the span's writer. All loops
 * share the working rows in the context, so a loop reserves them first and only then takes
 * pointers, as growing replaces the arrays. The two loops that draw also build the horizontal zoom
 * runs beforehand, and repeat or skip whole rows for the vertical zoom.
 */
#include "soft/pixel/row_loops.h"

#include <algorithm>
#include <utility>

#include "core/command.h"
#include "core/context.h"
#include "core/memory.h"
#include "soft/pixel/copy_order.h"

namespace qm {
namespace {

[[nodiscard]] bool ReserveSpanBuffers(GLContext& ctx, size_t pixels) {
  constexpr size_t kUsualRow = 2048;
  constexpr size_t kFloatsPerPixel = SpanBuffers::kRowCount * kChannelCount;
  SpanBuffers& buffers = ctx.pixel.spanBuffers;
  if (pixels <= buffers.capacity) return true;

  // The larger set is put together apart and moved in only when complete, so a failure leaves the
  // old arrays and their capacity in step. The old contents are not carried over. The smallest set
  // has 2048 pixels, or 2048 * 12 = 24576 floats.
  SpanBuffers grown;
  grown.capacity = Max(pixels, kUsualRow);
  // When the product would overflow, the rows stay empty, the run table is then not tried, and the
  // one test below reports the failure.
  if (grown.capacity <= SIZE_MAX / kFloatsPerPixel)
    grown.rows = AllocateArray<float>(ctx, grown.capacity * kFloatsPerPixel);
  if (grown.rows) grown.zoomRunTable = AllocateArray<int32_t>(ctx, grown.capacity);
  if (!grown.zoomRunTable) {
    StateSetError(GL_OUT_OF_MEMORY);
    return false;
  }
  buffers = std::move(grown);
  return true;
}

// Under a shrinking zoom the first stage keeps one pixel for each column, so from here on that is the span's width.
[[nodiscard]] bool PixBuildZoomRuns(GLContext& ctx, PixelSpan& span) {
  const ZoomAxis& columns = span.columns;
  if (!ReserveSpanBuffers(ctx, columns.count)) return false;
  int32_t* const runs = ctx.pixel.spanBuffers.zoomRunTable.data();
  span.zoomRuns = runs;

  if (columns.Magnifies()) {
    // A run is the number of columns that one source pixel fills: if LinesBefore gives 0, 3 and 5,
    // the first two runs are 3 and 2. The table is reserved for columns.count entries, so the span
    // must not have more source pixels than columns here.
    for (int32_t pixel = 0; pixel < span.width; ++pixel)
      runs[pixel] = columns.LinesBefore(pixel + 1) - columns.LinesBefore(pixel);
  } else if (columns.Shrinks()) {
    std::fill_n(runs, columns.count, 0);
    // Each run becomes the distance in source pixels from one kept pixel to the next. For 4 pixels
    // at half size, LinesBefore of 1, 2 and 3 may be 1, 1 and 2, which gives runs of 2 and 1.
    // Pixel 0 must cover a column, or the subscript would fall to -1.
    for (int32_t pixel = 1; pixel < span.width; ++pixel) ++runs[columns.LinesBefore(pixel) - 1];
    span.width = columns.count;
  }
  return true;
}

// Runs the steps, which alternate between two working rows; the last one writes `finalRow` when there is one. Returns
// the converted row. `row` may be `spare` itself.
const void* RunSteps(GLContext& ctx, const PixelSpan& span, const void* row, void* next, void* spare,
                     void* finalRow = nullptr) {
  for (int step = 0; step < span.stepCount; ++step) {
    void* const out = finalRow && step == span.stepCount - 1 ? finalRow : next;
    span.steps[step](ctx, span, row, out);
    row = out;
    // By the time `spare` is written, the step before has finished with the first row, which is
    // why the two may be the same memory. With no steps nothing is written and `row` itself is
    // returned.
    std::swap(next, spare);
  }
  return row;
}

bool CoversAnyRow(const PixelSpan& span, int32_t sourceRow) {
  return span.rows.LinesBefore(sourceRow) != span.rows.LinesBefore(sourceRow + 1);
}

void WriteCoveredRows(GLContext& ctx, const PixelSpan& span, int32_t sourceRow, const void* converted) {
  const ZoomAxis& rows = span.rows;
  for (int32_t line = rows.LinesBefore(sourceRow), end = rows.LinesBefore(sourceRow + 1); line < end; ++line)
    span.writer(ctx, span, converted, rows.first + line * rows.step);
}

// A source that a step of the texture code produces has no address, and so no rows to move on to.
template <class Byte>
void NextRow(SpanImage<Byte>& image) {
  if (image.pointer) image.row += image.rowBytes;
}

}  // namespace

bool PixConvertRows(GLContext& ctx, PixelSpan& span) {
  if (span.width <= 0) return true;
  // A single step goes straight from source to destination, so working rows are needed only from
  // two steps on.
  if (span.stepCount > 1 && !ReserveSpanBuffers(ctx, span.width)) return false;
  const SpanBuffers& buffers = ctx.pixel.spanBuffers;
  for (int32_t row = 0; row < span.height; ++row, NextRow(span.src), NextRow(span.dst))
    RunSteps(ctx, span, span.src.row, buffers.Row(0), buffers.Row(1), span.dst.row);
  return true;
}

bool PixReadRows(GLContext& ctx, PixelSpan& span) {
  if (span.stepCount > 0 && !ReserveSpanBuffers(ctx, span.width)) return false;
  const SpanBuffers& buffers = ctx.pixel.spanBuffers;
  for (int32_t row = 0; row < span.height; ++row, span.readY += ctx.surface.yStep, NextRow(span.dst)) {
    // Without steps the reader fills the destination directly, and RunSteps then has nothing to
    // do.
    void* const fetched = span.stepCount > 0 ? static_cast<void*>(buffers.Row(0)) : span.dst.row;
    span.reader(ctx, span, fetched);
    RunSteps(ctx, span, fetched, buffers.Row(1), buffers.Row(0), span.dst.row);
  }
  return true;
}

bool PixDrawRows(GLContext& ctx, PixelSpan& span) {
  // Comes before the loop because it reserves the rows and, for a shrinking zoom, reduces the
  // width that the steps and the writer see.
  if (!PixBuildZoomRuns(ctx, span)) return false;
  const SpanBuffers& buffers = ctx.pixel.spanBuffers;
  for (int32_t row = 0; row < span.height; ++row, NextRow(span.src)) {
    // Under a shrinking vertical zoom some source rows reach no line, and these are not converted
    // at all.
    if (CoversAnyRow(span, row))
      WriteCoveredRows(ctx, span, row, RunSteps(ctx, span, span.src.row, buffers.Row(0), buffers.Row(1)));
  }
  return true;
}

bool PixCopyRows(GLContext& ctx, PixelSpan& span) {
  if (!PixBuildZoomRuns(ctx, span)) return false;
  const SpanBuffers& buffers = ctx.pixel.spanBuffers;
  // Rows may come in an order other than first to last, so each position is worked out from this
  // start and not from the previous readY.
  const int64_t firstY = span.readY;
  CopyOrder order(span.rows, span.height, firstY, ctx.surface.yStep);

  const auto readNext = [&](void* into) {
    std::optional<int32_t> row;
    // Passes over rows that cover no line. An empty result means the order is used up, and then
    // nothing has been read.
    do row = order.Next();
    while (row && !CoversAnyRow(span, *row));
    if (row) {
      span.readY = firstY + *row * ctx.surface.yStep;
      span.reader(ctx, span, into);
    }
    return row;
  };

  void* current = buffers.Row(0);
  void* ahead = buffers.Row(1);
  for (std::optional<int32_t> row = readNext(current); row;) {
    // The next row is fetched before the current one is written, because in an overlapping copy
    // that write may land on it.
    const std::optional<int32_t> following = readNext(ahead);
    // The steps alternate between the third row and the current one, so the row read ahead stays
    // intact. This is what needs three working rows.
    WriteCoveredRows(ctx, span, *row, RunSteps(ctx, span, current, buffers.Row(2), current));
    std::swap(current, ahead);
    row = following;
  }
  return true;
}

}  // namespace qm
