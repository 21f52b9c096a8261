#include "geom/clip/plane_clipper.h"

#include <bit>
#include <optional>
#include <utility>

#include "base/make_table.h"
#include "base/rounding.h"
#include "core/context.h"

namespace qm {
namespace {

constexpr unsigned kFirstUserPlane = std::countr_zero(kClipUser0);
constexpr unsigned kPlaneCount = kFirstUserPlane + kMaxClipPlanes;

// The signed distance from a plane of the view volume; not negative inside.
template <uint32_t kBit>
float FrustumDistance(const Vec4& c) {
  const float coordinate = kBit & (kClipLeft | kClipRight) ? c.x : kBit & (kClipBottom | kClipTop) ? c.y : c.z;
  return kBit & (kClipLeft | kClipBottom | kClipNear) ? c.w + coordinate : c.w - coordinate;
}

// Of the planes that the ends of its edge were outside, those that a new vertex is outside too.
uint32_t Retest(const GLContext& ctx, uint32_t vertex, uint32_t candidates) {
  uint32_t code = candidates & FrustumCode(ctx.batch.clipCoords[vertex]);
  for (uint32_t planes = candidates >> kFirstUserPlane; planes != 0; planes &= planes - 1) {
    const int plane = std::countr_zero(planes);
    if (!(Dot(ctx.transform.clipPlanes[plane], ctx.batch.eyePositions[vertex]) >= 0)) code |= kClipUser0 << plane;
  }
  return code;
}

// Cancellation between huge coordinates can leave a new vertex far from the plane that it should lie on, and the
// rasterizers rely on staying inside the viewport: hence the clamp.
[[nodiscard]] bool Project(GLContext& ctx, uint32_t vertex) {
  const Vec4& clip = ctx.batch.clipCoords[vertex];
  const float reciprocal = ToSingle(1 / clip.w);
  if (!IsFinite(clip) || !(clip.w > 0) || !IsFinite(reciprocal)) return false;
  Vec4& window = ctx.batch.windowCoords[vertex];
  for (unsigned i = 0; i < 3; ++i)
    window[i] = Clamp(clip[i] * reciprocal, -1.0f, 1.0f) * ctx.viewportXform.scale[i] + ctx.viewportXform.offset[i];
  window.w = reciprocal;
  return true;
}

// Where the edge from p to q meets the plane. An edge that runs along it yields its outside end.
template <unsigned kPlane>
float Intersection(const GLContext& ctx, uint32_t p, uint32_t q) {
  const VertexBatch& batch = ctx.batch;
  float start, change;
  if constexpr (kPlane < kFirstUserPlane) {
    start = FrustumDistance<1u << kPlane>(batch.clipCoords[p]);
    change = FrustumDistance<1u << kPlane>(batch.clipCoords[q] - batch.clipCoords[p]);
  } else {
    const Vec4& plane = ctx.transform.clipPlanes[kPlane - kFirstUserPlane];
    start = Dot(plane, batch.eyePositions[p]);
    change = Dot(plane, batch.eyePositions[q]) - start;
  }
  if (!(change < 0 || change > 0)) return batch.clipCodes[p] >> kPlane & 1 ? 0 : 1;
  return Clamp(ToSingle(-start / change), 0.0f, 1.0f);
}

// Makes the vertex at `t` along the edge from p to q, on the plane of `planeBit`.
std::optional<uint32_t> MakeVertex(GLContext& ctx, uint32_t planeBit, uint32_t p, uint32_t q, float t,
                                   uint32_t& nextFree) {
  if (nextFree >= kBatchSlots) return std::nullopt;
  const VertexBatch& batch = ctx.batch;
  const uint32_t made = nextFree++;
  const auto mix = [=](Vec4* coords) { coords[made] = coords[p] + (coords[q] - coords[p]) * t; };
  mix(batch.clipCoords);
  if (planeBit >= kClipUser0) mix(batch.eyePositions);
  batch.procs.clipInterpolator(ctx, made, p, q, t);

  batch.clipCodes[made] = Retest(ctx, made, (batch.clipCodes[p] | batch.clipCodes[q]) & ~planeBit);
  if (batch.clipCodes[made] == 0 && !Project(ctx, made)) return std::nullopt;
  return made;
}

// Every kept corner is appended as the start of its edge, and every edge is measured from its start.
template <unsigned kPlane>
bool ClipPoly(GLContext& ctx, ClipWork& work, const ClipWork::List& in, ClipWork::List& out) {
  constexpr uint32_t kBit = 1u << kPlane;
  const VertexBatch& batch = ctx.batch;
  const uint32_t corners = std::exchange(work.count, 0);
  uint32_t from = in[corners - 1];
  for (uint32_t i = 0; i < corners; from = in[i++]) {
    const uint32_t to = in[i];
    const bool fromInside = !(batch.clipCodes[from] & kBit), toInside = !(batch.clipCodes[to] & kBit);
    if (fromInside) out[work.count++] = from;
    if (fromInside != toInside) {
      const auto made = MakeVertex(ctx, kBit, from, to, Intersection<kPlane>(ctx, from, to), work.nextFree);
      if (!made) return false;
      // The cut along the plane is a boundary; an edge that comes back in is still the edge that it was.
      if (batch.edgeFlagsOut) batch.edgeFlagsOut[*made] = fromInside ? 1 : batch.edgeFlagsOut[from];
      out[work.count++] = *made;
    }
    if (work.count > corners + ClipWork::kMaxGrowth) return false;
  }
  return work.count >= 3;
}

template <unsigned kPlane>
bool ClipSegment(GLContext& ctx, uint32_t& a, uint32_t& b, uint32_t& nextFree) {
  constexpr uint32_t kBit = 1u << kPlane;
  const uint32_t* codes = ctx.batch.clipCodes;
  if (!((codes[a] | codes[b]) & kBit)) return true;
  const auto made = MakeVertex(ctx, kBit, a, b, Intersection<kPlane>(ctx, a, b), nextFree);
  if (!made) return false;
  (codes[a] & kBit ? a : b) = *made;
  return (codes[a] & codes[b]) == 0;
}

constexpr auto kPlaneClippers = MakeTable<kPlaneCount>([]<unsigned kPlane> {
  return PlaneClipper{ClipPoly<kPlane>, ClipSegment<kPlane>};
});

static_assert(3 + kPlaneCount * ClipWork::kMaxGrowth + 2 <= ClipWork::kMaxCorners);

}  // namespace

const PlaneClipper& PlaneClipperOf(uint32_t planeBit) { return kPlaneClippers[std::countr_zero(planeBit)]; }

}  // namespace qm
