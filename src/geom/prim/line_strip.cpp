// Merging of line-strip segments. Each line costs the chip a whole quad, and curves often come in tiny steps.
#include <cmath>

#include "geom/prim/decompose.h"
#include "geom/prim/walk.h"

namespace qm {
namespace {

constexpr float kHalfPixel = 0.5f;

bool WithinHalfPixel(const Vec4& a, const Vec4& b) {
  return std::fabs(a.x - b.x) < kHalfPixel && std::fabs(a.y - b.y) < kHalfPixel;
}

// The last vertex, up to `last`, that the line from `start` through `end` can be stretched to.
uint32_t ExtendSegment(const VertexBatch& batch, uint32_t start, uint32_t end, uint32_t last) {
  const Vec4* window = batch.windowCoords;
  const Vec4 direction = window[end] - window[start];
  const float tolerance = kHalfPixel * Max(std::fabs(direction.x), std::fabs(direction.y));
  const bool oneColor = batch.vertexFormatCode.Has(VertexFormat::kConstantColor);
  for (; end < last; ++end) {
    const Vec4 step = window[end + 1] - window[end];
    const Vec4 reach = window[end + 1] - window[start];
    if (std::signbit(step.x) != std::signbit(direction.x) || std::signbit(step.y) != std::signbit(direction.y)) break;
    if (!oneColor && batch.frontColors[end + 1] != batch.frontColors[start]) break;
    if (std::fabs(reach.x * direction.y - reach.y * direction.x) > tolerance) break;
  }
  return end;
}

}  // namespace

void PrimLineStripMerged(GLContext& ctx, uint32_t first, uint32_t count) {
  const VertexBatch& batch = ctx.batch;
  const uint32_t last = first + count - 1;
  RestartStipple(ctx);
  for (uint32_t start = first; start != last;) {
    uint32_t end = start + 1;
    while (end < last && WithinHalfPixel(batch.windowCoords[end], batch.windowCoords[start])) ++end;
    end = ExtendSegment(batch, start, end, last);
    batch.procs.batchLineProc(ctx, start, end);
    start = end;
  }
}

}  // namespace qm
