// The fill of GL_POLYGON_SMOOTH. Partly covered pixels become single fragments, with their coverage in alpha, and the
// fully covered run of each row is an ordinary span.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "base/rounding.h"
#include "core/context.h"
#include "icd/access.h"
#include "soft/buffer/depth_buffer.h"
#include "soft/fragment/fragment.h"
#include "soft/raster/steps.h"
#include "soft/raster/triangle.h"
#include "soft/texture/sampler.h"

namespace qm {
namespace {

struct Interval {
  double low = std::numeric_limits<double>::infinity();
  double high = -std::numeric_limits<double>::infinity();

  void Include(double value) {
    low = Min(low, value);
    high = Max(high, value);
  }
  double Centre() const { return (low + high) / 2; }
};

// Two triangles that share an edge put its ends in the same order, so a sample on it belongs to exactly one of them.
class SwEdgeEquation {
 public:
  SwEdgeEquation(const SwVertex& a, const SwVertex& b, const SwVertex& opposite) {
    const bool inOrder = a.y < b.y || (a.y == b.y && a.x < b.x);
    const SwVertex &p = inOrder ? a : b, &q = inOrder ? b : a;
    x_ = p.x;
    y_ = p.y;
    dx_ = q.x - x_;
    dy_ = q.y - y_;
    insideIfPositive_ = Positive(opposite.x, opposite.y);
  }

  bool Inside(double x, double y) const { return Positive(x, y) == insideIfPositive_; }

  // Widens `xs` by the part of the edge between two heights.
  void Sweep(double fromY, double toY, Interval& xs) const {
    if (toY < y_ || fromY > y_ + dy_) return;
    xs.Include(fromY <= y_ ? x_ : x_ + (fromY - y_) / dy_ * dx_);
    xs.Include(toY >= y_ + dy_ ? x_ + dx_ : x_ + (toY - y_) / dy_ * dx_);
  }

 private:
  bool Positive(double x, double y) const { return dx_ * (y - y_) > dy_ * (x - x_); }

  double x_, y_, dx_, dy_;
  bool insideIfPositive_;
};

struct SwSmoothTriSetup {
  std::array<SwEdgeEquation, 3> edges;
  SwTriangle exact;
  SwGradients interior;  // from the snapped positions
  SwGradients rim;       // from the exact ones
  bool longEdgeIsLeft;

  // The upper end of a row's left edge, from which the interior's values are reckoned.
  const SwVertex& AnchorOf(int32_t row) const {
    return longEdgeIsLeft || row < TruncToInt(exact.middle.y) ? exact.top : exact.middle;
  }
};

struct Coverage {
  float share;
  double x, y;  // the centre of the box around the covered samples
};

Coverage SwTriPixelCoverage(const SwSmoothTriSetup& setup, int32_t column, int32_t row) {
  float share = 0;
  Interval xs, ys;
  for (const double dx : kSampleOffsets) {
    for (const double dy : kSampleOffsets) {
      const double x = column + 1 + dx, y = row + 1 + dy;
      if (!std::ranges::all_of(setup.edges, [&](const SwEdgeEquation& edge) { return edge.Inside(x, y); })) continue;
      share += kSampleWeight;
      xs.Include(x);
      ys.Include(y);
    }
  }
  return share > 0 ? Coverage{share, xs.Centre(), ys.Centre()} : Coverage{};
}

Float4 RimColor(const GLContext& ctx, const SpanValues& values) {
  Float4 color = values.color;
  for (const SwSampler& sampler : ctx.raster.samplers) {
    if (!sampler.texture) continue;
    const Float4 tex = values.tex[sampler.unit] * (1 / values.tex[sampler.unit][kTexQ]);
    const SamplePoint point{tex[kTexS], tex[kTexT], tex[kTexLod]};
    SwTexApply(ctx, sampler, &point, &color, &values.color, 1);
  }
  if (!ctx.derivedFlags.Has(Derived::kSeparateSpecular)) return color;
  return AddSecondary(color, values.secondary, Float4(ctx.buffers.front.maxFloat));
}

// Draws the pixel if it is partly covered. Returns false, and draws nothing, if it is fully covered.
bool DrawRimPixel(GLContext& ctx, const SwSmoothTriSetup& setup, int32_t column, int32_t row) {
  const Coverage coverage = SwTriPixelCoverage(setup, column, row);
  if (coverage.share == 1) return false;
  if (coverage.share == 0) return true;
  if (ctx.derivedFlags.Has(Derived::kPolygonStipple) && !(SwStippleWord(ctx, column, row) & PixelBit(0))) return true;

  const SpanValues values = setup.rim.At(setup.exact.top, coverage.x, coverage.y);
  Fragment fragment{column, row, DepthBufLimit(ctx.buffers.depth, values.z), RimColor(ctx, values).ToColor()};
  fragment.color.a *= coverage.share;
  ctx.procs.fragStore(ctx, *ctx.buffers.drawBufferRecord, fragment);
  return true;
}

// A triangle is convex, so the fully covered pixels of a row are all next to each other.
void SwTriCoverageSpan(GLContext& ctx, const SwSmoothTriSetup& setup, int32_t row) {
  SwSpanState& span = ctx.raster.span;
  Interval xs;
  for (const SwEdgeEquation& edge : setup.edges) edge.Sweep(row + 0.5, row + 1.5, xs);
  if (xs.low > xs.high) return;

  int32_t first = Max(static_cast<int32_t>(std::floor(xs.low - 0.5)), span.clip.left);
  int32_t last = Min(static_cast<int32_t>(std::floor(xs.high - 0.5)), span.clip.right - 1);
  while (first <= last && DrawRimPixel(ctx, setup, first, row)) ++first;
  while (first < last && DrawRimPixel(ctx, setup, last, row)) --last;
  if (first > last) return;

  span.x = first;
  span.y = row;
  span.length = last - first + 1;
  span.start = WithWholeDepth(setup.interior.At(setup.AnchorOf(row), first + 1, row + 1));
  ctx.raster.spanChain.runner(ctx);
}

SwTriangle Snapped(SwTriangle triangle) {
  constexpr float kStepsPerPixel = 1 << kSubpixelBits;
  for (SwVertex* vertex : {&triangle.top, &triangle.middle, &triangle.bottom}) {
    vertex->x = std::trunc(vertex->x * kStepsPerPixel) / kStepsPerPixel;
    vertex->y = std::trunc(vertex->y * kStepsPerPixel) / kStepsPerPixel;
  }
  return triangle;
}

}  // namespace

void SwTriFillSmooth(GLContext& ctx, Vertex& v1, Vertex& v2, Vertex& v3) {
  std::optional<SwTriangle> exact = SwTriSort(ctx, v1, v2, v3);
  if (!exact || exact->Area() == 0) return;
  SwTriangle snapped = Snapped(*exact);
  if (snapped.Area() == 0) return;
  const RenderAccess access{ctx};
  if (!access) return;

  // The rim shares the level-of-detail terms that the snapped triangle gets here.
  const SwGradients interior = SwTriGradients(ctx, snapped);
  const auto& [top, middle, bottom] = snapped;
  exact->top.values = top.values;
  exact->middle.values = middle.values;
  exact->bottom.values = bottom.values;

  const SwSmoothTriSetup setup{.edges = {{{top, middle, bottom}, {middle, bottom, top}, {bottom, top, middle}}},
                               .exact = *exact,
                               .interior = interior,
                               .rim = SwTriPlaneEquation(*exact),
                               .longEdgeIsLeft = snapped.Area() > 0};
  SwTriBeginSpans(ctx, interior);

  const Rect& clip = ctx.raster.span.clip;
  const int32_t firstRow = Max(static_cast<int32_t>(std::floor(top.y - 0.5)), clip.top);
  const int32_t lastRow = Min(static_cast<int32_t>(std::floor(bottom.y - 0.5)), clip.bottom - 1);
  for (int32_t row = firstRow; row <= lastRow; ++row) SwTriCoverageSpan(ctx, setup, row);
}

}  // namespace qm
