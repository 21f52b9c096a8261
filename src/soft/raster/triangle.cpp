// Triangle set-up, and the aliased fill, which walks two edges down the rows and runs the span chain between them.
#include "soft/raster/triangle.h"

#include <cmath>

#include "core/context.h"
#include "icd/access.h"
#include "soft/texture/sampler.h"

namespace qm {
namespace {

// An edge's x, row by row, in fixed point with a 31-bit fraction.
class SwEdge {
 public:
  // Only an edge that ends within its first row can be flatter than the limit, and its step is never used.
  SwEdge(const SwVertex& upper, const SwVertex& lower, int32_t firstRow) {
    constexpr double kFlattest = 0x1p24;
    const double slope = (double{upper.x} - lower.x) / (double{upper.y} - lower.y);
    // Row r is sampled at y = r + 1, so x is taken there even if the upper vertex lies rows above.
    // SwTriFillAliased builds an edge only if its ends fall in different rows, so the height that
    // divides here is not 0.
    const double x = (firstRow + 1 - double{upper.y}) * slope + upper.x;
    // Floor rather than truncation, so that x = -0.25 becomes -1 plus 0.75 and X() gives -1.
    const double whole = std::floor(x);
    x_ = static_cast<int64_t>(whole) * kOne + static_cast<int64_t>((x - whole) * kOne);
    // The limit of 2^24 keeps the step within 2^55, which fits in 64 bits.
    step_ = static_cast<int64_t>(Clamp(slope, -kFlattest, kFlattest) * kOne);
  }

  int32_t X() const { return static_cast<int32_t>(x_ >> kFractionBits); }

  // A row moves X() by one of these: the second when the fraction carries.
  int32_t PlainMove() const { return static_cast<int32_t>(step_ / kOne); }
  // A slope of -1.25 has the moves -1 and -2: from 5.5 the edge goes to 4.25, 3 and 1.75, so X()
  // goes from 5 to 4, 3 and 1.
  int32_t CarryMove() const { return PlainMove() + (step_ < 0 ? -1 : 1); }

  // Returns the move.
  int32_t NextRow() {
    const int32_t before = X();
    x_ += step_;
    return X() - before;
  }

 private:
  static constexpr int kFractionBits = 31;
  static constexpr int64_t kOne = int64_t{1} << kFractionBits;

  int64_t x_, step_;
};

// The left edge also carries the values at its pixel.
class SwLeftEdge {
 public:
  // `edge_` must stay the first member, because the others are computed from it. The values are
  // those at the sample point of pixel X(), which is X() + 1 across and firstRow + 1 down. Each
  // step joins one of the edge's two moves in x with one row down, so that NextRow only has to
  // add.
  SwLeftEdge(const SwVertex& upper, const SwVertex& lower, int32_t firstRow, const SwGradients& gradients)
      : edge_(upper, lower, firstRow),
        values_(WithWholeDepth(gradients.At(upper, edge_.X() + 1, firstRow + 1))),
        plainStep_(WithWholeDepth(gradients.x * edge_.PlainMove() + gradients.y)),
        carryStep_(WithWholeDepth(gradients.x * edge_.CarryMove() + gradients.y)) {}

  int32_t X() const { return edge_.X(); }
  const SpanValues& Values() const { return values_; }
  void NextRow() { values_ = values_ + (edge_.NextRow() == edge_.PlainMove() ? plainStep_ : carryStep_); }

 private:
  SwEdge edge_;
  SpanValues values_, plainStep_, carryStep_;
};

// Rows above the clip box still step, so that the pixels do not depend on the scissor box.
void SwTriFillRows(GLContext& ctx, SwLeftEdge& left, SwEdge& right, int32_t firstRow, int32_t endRow) {
  SwSpanState& span = ctx.raster.span;
  for (int32_t row = firstRow; row < endRow; ++row) {
    // Pixel p is sampled at p + 1. Edges at 2.5 and 5.0 thus give pixels 2 to 4, sampled at 3, 4
    // and 5. A sample right on a shared edge goes to the triangle on the edge's left and is not
    // drawn twice.
    if (row >= span.clip.top && right.X() > left.X()) {
      // SwSpanClip changes `x`, `length` and `start`, so they are set anew for each row that is
      // drawn.
      span.x = left.X();
      span.y = row;
      span.length = right.X() - left.X();
      span.start = left.Values();
      ctx.raster.spanChain.runner(ctx);
    }
    left.NextRow();
    right.NextRow();
  }
}

}  // namespace

std::optional<SwTriangle> SwTriSort(const GLContext& ctx, const Vertex& v1, const Vertex& v2, const Vertex& v3) {
  const bool smooth = ctx.derivedFlags.Has(Derived::kSmoothShading);
  const auto prepare = [&](const Vertex& v) {
    return SwPrepareVertex(ctx, v, smooth ? v : *ctx.procs.provokingVertex);
  };
  const std::optional<SwVertex> a = prepare(v1), b = prepare(v2), c = prepare(v3);
  if (!a || !b || !c) return std::nullopt;

  // Sorting by y drops the winding, so the fill goes by the sign of Area() instead. With y of 5, 2
  // and 9 the order is b, a, c.
  if (a->y < b->y) {
    if (b->y < c->y) return SwTriangle{*a, *b, *c};
    return a->y < c->y ? SwTriangle{*a, *c, *b} : SwTriangle{*c, *a, *b};
  }
  if (b->y >= c->y) return SwTriangle{*c, *b, *a};
  return a->y < c->y ? SwTriangle{*b, *a, *c} : SwTriangle{*b, *c, *a};
}

SwGradients SwTriPlaneEquation(const SwTriangle& triangle) {
  const auto& [top, middle, bottom] = triangle;
  const double dx1 = double{top.x} - bottom.x, dy1 = double{top.y} - bottom.y;
  const double dx2 = double{middle.x} - bottom.x, dy2 = double{middle.y} - bottom.y;
  const SpanValues d1 = top.values - bottom.values, d2 = middle.values - bottom.values;
  const double inverseArea = 1 / triangle.Area();
  // Solves d = x * dx + y * dy for the two edges that meet at the bottom vertex. With top (0, 0),
  // middle (4, 0), bottom (0, 4) and values 0, 8 and 0, the area is 16 and x is 8 * 4 / 16 = 2 a
  // pixel.
  return {(d1 * dy2 - d2 * dy1) * inverseArea, (d2 * dx1 - d1 * dx2) * inverseArea};
}

SwGradients SwTriGradients(const GLContext& ctx, SwTriangle& triangle) {
  const SwGradients gradients = SwTriPlaneEquation(triangle);
  bool anyLod = false;
  for (const SwSampler& sampler : ctx.raster.samplers) {
    if (!sampler.needsLod) continue;
    anyLod = true;
    const int32_t unit = sampler.unit;
    for (SwVertex* vertex : {&triangle.top, &triangle.middle, &triangle.bottom}) {
      Float4& tex = vertex->values.tex[unit];
      tex.lanes[kTexLod] = SwTexLambdaTriangle(sampler, tex, gradients.x.tex[unit], gradients.y.tex[unit]) * tex[kTexQ];
    }
  }
  // The level of detail is worked out from the first gradients, and its new lanes need gradients
  // of their own, hence the second solve.
  return anyLod ? SwTriPlaneEquation(triangle) : gradients;
}

void SwTriBeginSpans(GLContext& ctx, const SwGradients& gradients) {
  ctx.raster.span.step = WithWholeDepth(gradients.x);
  ctx.raster.span.clip = SwDrawBox(ctx);
}

void SwTriFillAliased(GLContext& ctx, Vertex& v1, Vertex& v2, Vertex& v3) {
  std::optional<SwTriangle> triangle = SwTriSort(ctx, v1, v2, v3);
  if (!triangle || triangle->Area() == 0) return;
  const RenderAccess access{ctx};
  if (!access) return;
  const SwGradients gradients = SwTriGradients(ctx, *triangle);
  // Must come before `endRow`, which reads the clip box that this sets.
  SwTriBeginSpans(ctx, gradients);

  const auto& [top, middle, bottom] = *triangle;
  // Keeps the bounds of the Clamp below in order when the box ends above row 0.
  const int32_t endRow = Max(ctx.raster.span.clip.bottom, 0);
  const auto rowOf = [&](const SwVertex& v) { return Clamp(static_cast<int32_t>(v.y), 0, endRow); };
  const int32_t topRow = rowOf(top), middleRow = rowOf(middle), bottomRow = rowOf(bottom);
  if (topRow == bottomRow) return;

  const auto forEachHalf = [&](auto fill) {
    // A flat top gives topRow == middleRow. Its edge must not be built, as its height may be 0.
    if (topRow != middleRow) fill(triangle->top, triangle->middle, topRow, middleRow);
    if (middleRow != bottomRow) fill(triangle->middle, triangle->bottom, middleRow, bottomRow);
  };
  if (triangle->Area() > 0) {
    // The long edge lives through both halves and goes on where the first one stopped; only the
    // short side is replaced at the middle vertex.
    SwLeftEdge left(top, bottom, topRow, gradients);
    forEachHalf([&](const SwVertex& upper, const SwVertex& lower, int32_t first, int32_t end) {
      SwEdge right(upper, lower, first);
      SwTriFillRows(ctx, left, right, first, end);
    });
  } else {
    SwEdge right(top, bottom, topRow);
    forEachHalf([&](const SwVertex& upper, const SwVertex& lower, int32_t first, int32_t end) {
      SwLeftEdge left(upper, lower, first, gradients);
      SwTriFillRows(ctx, left, right, first, end);
    });
  }
}

}  // namespace qm
