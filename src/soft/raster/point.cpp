// Software points: squares of whole pixels, and discs with their coverage in alpha.
#include "base/rounding.h"
#include "core/context.h"
#include "geom/feedback/feedback.h"
#include "geom/fog_blend.h"
#include "icd/access.h"
#include "soft/buffer/depth_buffer.h"
#include "soft/fragment/fragment.h"
#include "soft/raster/pickers.h"
#include "soft/raster/setup.h"
#include "soft/raster/steps.h"
#include "soft/texture/sampler.h"

namespace qm {
namespace {

// The position is left at 0 for StoreBox to fill in. The texture is applied once, at the vertex,
// so the whole point shares one colour.
Fragment TexturedFragment(const GLContext& ctx, const Vertex& vertex, const SpanValues& values) {
  Fragment fragment{0, 0, DepthBufLimit(ctx.buffers.depth, values.z), values.color.ToColor()};
  SwTextureAtVertex(ctx, fragment.color, vertex);
  return fragment;
}

// Stores the fragment at each pixel of the box for which prepare(fragment) holds.
template <class Prepare>
void StoreBox(GLContext& ctx, const Rect& box, Fragment fragment, Prepare prepare) {
  // Taken before the box is worked out and held through the loop, because the box is valid only
  // while the access lasts.
  const SoftwareAccess hook = SwDrawAccess(ctx);
  const Rect visible = box.Intersection(SwDrawBox(ctx));
  for (fragment.y = visible.top; fragment.y < visible.bottom; ++fragment.y) {
    for (fragment.x = visible.left; fragment.x < visible.right; ++fragment.x) {
      if (prepare(fragment)) ctx.procs.fragStore(ctx, *ctx.buffers.drawBufferRecord, fragment);
    }
  }
}

// A square of odd size is centred on a pixel, and one of even size on a corner.
void SwPointRenderAliased(GLContext& ctx, Vertex& vertex) {
  const std::optional<SwVertex> point = SwPrepareVertex(ctx, vertex, vertex);
  if (!point) return;

  Fragment fragment = TexturedFragment(ctx, vertex, point->values);
  // Fog acts on the sum of both colours, so the secondary is added first.
  if (ctx.derivedFlags.Has(Derived::kSeparateSpecular)) {
    const Float4 maxima(ctx.buffers.front.maxFloat);
    fragment.color = AddSecondary(Float4(fragment.color), point->values.secondary, maxima).ToColor();
  }
  if (ctx.derivedFlags.Has(Derived::kFog)) FogBlendFragment(ctx, fragment.color, vertex.fog);

  const int32_t size = ctx.point.integerSize;
  // Column c has its centre at c + 1. For x = 10.7, size 3 gives 10 - 1 = 9 and columns 9 to 11;
  // size 2 also starts at 9 and takes columns 9 and 10, which meet at 10.5.
  const float shift = size % 2 != 0 ? 0.5f : 0.0f;
  const int32_t x0 = TruncToInt(point->x - shift) - size / 2, y0 = TruncToInt(point->y - shift) - size / 2;
  StoreBox(ctx, {x0, y0, x0 + size, y0 + size}, fragment, [](Fragment&) { return true; });
}

// Counts the 16 samples of a pixel whose centre lies (dx, dy) from the disc's; a sample on the rim
// is inside. With radius 0.5 and no offset, the four corner samples fall outside, giving 12/16 =
// 0.75.
float DiscCoverage(float dx, float dy, float radius) {
  float coverage = 0;
  for (const float i : kSampleOffsets) {
    const float room = radius * radius - (dx + i) * (dx + i);
    for (const float j : kSampleOffsets) coverage += (dy + j) * (dy + j) <= room ? kSampleWeight : 0;
  }
  return coverage;
}

void SwPointRenderSmooth(GLContext& ctx, Vertex& vertex) {
  const std::optional<SwVertex> point = SwPrepareVertex(ctx, vertex, vertex);
  if (!point) return;
  const RenderAccess access{ctx};
  if (!access) return;

  // Half a pixel is taken off so that column c spans c to c + 1, which lets truncation find the
  // first and last columns touched.
  const float radius = ctx.point.smoothSize / 2, cx = point->x - 0.5f, cy = point->y - 0.5f;
  const Rect box{TruncToInt(cx - radius), TruncToInt(cy - radius), TruncToInt(cx + radius) + 1,
                 TruncToInt(cy + radius) + 1};
  const Fragment centre = TexturedFragment(ctx, vertex, point->values);
  StoreBox(ctx, box, centre, [&](Fragment& fragment) {
    const float coverage = DiscCoverage(fragment.x + 0.5f - cx, fragment.y + 0.5f - cy, radius);
    // Reckoned from the centre fragment, because StoreBox passes the same fragment for every pixel
    // and its alpha would otherwise shrink from one to the next.
    fragment.color.a = centre.color.a * coverage;
    return coverage > 0;
  });
}

}  // namespace

void ValidatePickPointProc(GLContext& ctx) {
  if (ctx.renderMode != GL_RENDER) {
    ctx.procs.point = ctx.renderMode == GL_FEEDBACK ? FeedbackPoint : SelectPoint;
  } else {
    ctx.procs.point = ctx.enables.Has(Enable::kPointSmooth) ? SwPointRenderSmooth : SwPointRenderAliased;
  }
}

}  // namespace qm
