// Software lines: finding their pixels and the values along them. The line chain does the drawing.
#include <cmath>

#include "base/rounding.h"
#include "core/context.h"
#include "geom/feedback/feedback.h"
#include "icd/access.h"
#include "soft/raster/pickers.h"
#include "soft/raster/setup.h"
#include "soft/raster/steps.h"
#include "soft/texture/sampler.h"

namespace qm {
namespace {

struct AxisPoint {
  double major, minor;
};

// A line seen along its major axis, which is y unless the line runs further in x.
struct AxisLine {
  AxisLine(const SwVertex& a, const SwVertex& b)
      : xMajor(std::abs(double{b.x} - a.x) > std::abs(double{b.y} - a.y)),
        from(Turn(a)),
        to(Turn(b)),
        direction(to.major > from.major ? 1 : -1),
        majorDelta(std::abs(to.major - from.major)) {}

  AxisPoint Turn(const SwVertex& v) const { return xMajor ? AxisPoint{v.x, v.y} : AxisPoint{v.y, v.x}; }
  PixelPosition TurnBack(int32_t major, int32_t minor) const {
    return xMajor ? PixelPosition{major, minor} : PixelPosition{minor, major};
  }

  // How far the centre of a column lies beyond the line's start.
  double OffsetOf(int32_t column) const { return (column + 1 - from.major) * direction; }

  // The first of the passes that together are `width` pixels wide around the line.
  LinePath PathFrom(int32_t column, int32_t width) const {
    constexpr double kOne = int64_t{1} << LinePath::kFractionBits;
    const double slope = (to.minor - from.minor) / majorDelta;
    const double minor = from.minor + OffsetOf(column) * slope - width / 2.0;
    const double row = std::floor(minor);
    return {TurnBack(column, static_cast<int32_t>(row)), TurnBack(direction, 0), TurnBack(0, 1),
            static_cast<uint32_t>((minor - row) * kOne), static_cast<int64_t>(slope * kOne)};
  }

  bool xMajor;
  AxisPoint from, to;
  int32_t direction;
  double majorDelta;
};

// The diamond rule: the column of the pixel nearest to an end, or the next one if the end has left its diamond.
int32_t DiamondColumn(const AxisPoint& end, int32_t direction) {
  const int32_t major = RoundToInt(static_cast<float>(end.major)), minor = RoundToInt(static_cast<float>(end.minor));
  const bool beyond = std::abs(end.minor - minor) + (end.major - major) * direction > 0.5;
  return major - 1 + (beyond ? direction : 0);
}

struct LineEnds {
  SwVertex from, to;
};

std::optional<LineEnds> PrepareEnds(const GLContext& ctx, const Vertex& v1, const Vertex& v2) {
  const std::optional<SwVertex> from =
      SwPrepareVertex(ctx, v1, ctx.derivedFlags.Has(Derived::kSmoothShading) ? v1 : v2);
  const std::optional<SwVertex> to = SwPrepareVertex(ctx, v2, v2);
  if (!from || !to || (from->x == to->x && from->y == to->y)) return std::nullopt;

  LineEnds ends{*from, *to};
  for (const SwSampler& sampler : ctx.raster.samplers) {
    if (!sampler.needsLod) continue;
    const float lod = SwTexLambdaLine(sampler, v1, v2);
    for (SwVertex* end : {&ends.from, &ends.to}) {
      Float4& tex = end->values.tex[sampler.unit];
      tex.lanes[kTexLod] = lod * tex[kTexQ];
    }
  }
  return ends;
}

// Both set-ups fill the line state, and return the number of pixels along the major axis.
int32_t SwLineSetupAliased(GLContext& ctx, const AxisLine& axis) {
  SwLineState& line = ctx.raster.line;
  const int32_t column = DiamondColumn(axis.from, axis.direction);
  line.passCount = ctx.line.integerWidth;
  line.startOffset = axis.OffsetOf(column);
  line.path = axis.PathFrom(column, line.passCount);
  return (DiamondColumn(axis.to, axis.direction) - column) * axis.direction;
}

int32_t SwLineSetupSmooth(GLContext& ctx, const AxisLine& axis, const LineEnds& ends) {
  SwLineState& line = ctx.raster.line;
  const double dx = double{ends.to.x} - ends.from.x, dy = double{ends.to.y} - ends.from.y;
  const double length = std::sqrt(dx * dx + dy * dy);
  const int32_t column = TruncToInt(axis.from.major - 0.5);
  line.passCount = TruncToInt(std::ceil(length * ctx.line.smoothWidth / axis.majorDelta)) + 1;
  line.startOffset = axis.OffsetOf(column);
  line.path = axis.PathFrom(column, line.passCount);
  line.smooth = {ends.from.x, ends.from.y, static_cast<float>(dx / length), static_cast<float>(dy / length),
                 static_cast<float>(length)};
  return TruncToInt(std::ceil(axis.majorDelta)) + 1;
}

// Depth and texture start at the first pixel's centre, but the colours start as the first end's.
void BeginSpan(GLContext& ctx, const LineEnds& ends, double majorDelta, int32_t pixelCount) {
  SwSpanState& span = ctx.raster.span;
  SwLineState& line = ctx.raster.line;
  const SpanValues step = (ends.to.values - ends.from.values) * (1 / majorDelta);
  span.step = WithWholeDepth(step);
  span.start = WithWholeDepth(ends.from.values + step * line.startOffset);
  span.start.color = ends.from.values.color;
  span.start.secondary = ends.from.values.secondary;
  span.length = Min(pixelCount, kMaxSpanLength);
  span.clip = SwDrawBox(ctx);

  if (ctx.derivedFlags.Has(Derived::kLineStipple) && !line.stippleStarted) {
    line.stipplePosition = 0;
    line.stippleStarted = true;
  }
}

void SwLineRenderAliased(GLContext& ctx, Vertex& v1, Vertex& v2) {
  const std::optional<LineEnds> ends = PrepareEnds(ctx, v1, v2);
  if (!ends) return;
  const AxisLine axis(ends->from, ends->to);
  const int32_t pixelCount = SwLineSetupAliased(ctx, axis);
  if (pixelCount <= 0) return;

  const SoftwareAccess hook = SwDrawAccess(ctx);
  BeginSpan(ctx, *ends, axis.majorDelta, pixelCount);
  ctx.raster.lineChain.runner(ctx);
}

// Moves a pass to its first pixel whose centre lies beyond the cap at the line's start.
void SeekStartCap(SwLineState& line) {
  const auto beyondCap = [&](int32_t index) { return line.smooth.Along(line.path.At(index)) > -0.5f; };
  int32_t index = 0;
  while (beyondCap(index)) --index;
  while (!beyondCap(index)) ++index;
  line.path.Advance(index);
}

void SwLineRenderSmooth(GLContext& ctx, Vertex& v1, Vertex& v2) {
  const std::optional<LineEnds> ends = PrepareEnds(ctx, v1, v2);
  if (!ends) return;
  const AxisLine axis(ends->from, ends->to);
  const int32_t pixelCount = SwLineSetupSmooth(ctx, axis, *ends);

  const SoftwareAccess hook = SwDrawAccess(ctx);
  BeginSpan(ctx, *ends, axis.majorDelta, pixelCount);
  SwLineState& line = ctx.raster.line;
  for (int32_t pass = 0; pass < line.passCount; ++pass) {
    SeekStartCap(line);
    ctx.raster.lineChain.runner(ctx);
    line.path.MoveAcross();
  }
  if (ctx.derivedFlags.Has(Derived::kLineStipple))
    SwLineAdvanceStipple(ctx, TruncToInt(std::ceil(line.smooth.lineLength)));
}

// A flat line is drawn in the colour of its second end, which is its provoking vertex.
void SwLineConvertColors(GLContext& ctx, Vertex& v1, Vertex& v2) {
  const FoggedColor first{ctx, v1}, second{ctx, v2};
  ctx.raster.savedLineProc(ctx, v1, v2);
}

}  // namespace

void ValidatePickLineProc(GLContext& ctx) {
  if (ctx.renderMode != GL_RENDER) {
    ctx.procs.line = ctx.renderMode == GL_FEEDBACK ? FeedbackLine : SelectLine;
    return;
  }
  SwBuildLineChain(ctx);
  ctx.raster.savedLineProc = ctx.enables.Has(Enable::kLineSmooth) ? SwLineRenderSmooth : SwLineRenderAliased;
  ctx.procs.line = ctx.derivedFlags.Has(Derived::kFog) ? SwLineConvertColors : ctx.raster.savedLineProc;
}

}  // namespace qm
