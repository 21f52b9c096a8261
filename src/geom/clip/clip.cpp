// Decides for one triangle or line whether it is dropped, drawn as it is, or cut by the plane clippers.
#include "geom/clip/clip.h"

#include <span>
#include <utility>

#include "core/context.h"
#include "geom/clip/plane_clipper.h"
#include "geom/packed_color.h"
#include "geom/pipeline/submit.h"

namespace qm {
namespace {

using PlaneOrder = std::array<uint32_t, kMaxClipPlanes + 6>;

// User planes come first, one bit each upward from kClipUser0, followed by the frustum planes in
// the order given.
constexpr PlaneOrder UserPlanesThen(std::array<uint32_t, 6> frustum) {
  PlaneOrder order{};
  for (int i = 0; i < kMaxClipPlanes; ++i) order[i] = kClipUser0 << i;
  for (int i = 0; i < 6; ++i) order[kMaxClipPlanes + i] = frustum[i];
  return order;
}

constexpr PlaneOrder kTriangleOrder =
    UserPlanesThen({kClipBottom, kClipRight, kClipFar, kClipLeft, kClipTop, kClipNear});
constexpr PlaneOrder kLineOrder = UserPlanesThen({kClipFar, kClipNear, kClipRight, kClipLeft, kClipTop, kClipBottom});

// Gives some vertices the provoking vertex's entry of one colour array, and puts their own back afterwards: other
// primitives share them. Only the bits of `mask` change.
class BorrowedColors {
 public:
  BorrowedColors(uint32_t* colors, uint32_t mask, std::span<const uint32_t> vertices, uint32_t provoking)
      : colors_(colors), vertices_(colors ? vertices : vertices.first(0)) {
    // All entries are saved before any is overwritten, so even a repeated index gets its original
    // value back.
    for (size_t i = 0; i < vertices_.size(); ++i) saved_[i] = colors[vertices_[i]];
    // A provoking vertex within the list is unchanged by its own turn, so the order does not
    // matter.
    for (uint32_t vertex : vertices_) colors[vertex] = (colors[vertex] & ~mask) | (colors[provoking] & mask);
  }
  BorrowedColors(const BorrowedColors&) = delete;
  ~BorrowedColors() {
    for (size_t i = 0; i < vertices_.size(); ++i) colors_[vertices_[i]] = saved_[i];
  }

 private:
  uint32_t* colors_;
  // Not owned: the indices must outlive this object, whose destructor reads them.
  std::span<const uint32_t> vertices_;
  ClipWork::List saved_;
};

void Draw(GLContext& ctx, GLenum mode, std::span<const uint32_t> vertices, uint32_t provoking) {
  const VertexBatch& batch = ctx.batch;
  const auto decompose = [&] {
    batch.procs.indexDecomposer(ctx, mode, vertices.data(), static_cast<uint32_t>(vertices.size()));
  };
  // A polygon takes its flat colour from its first vertex, so ending with the provoking one helps
  // only the other modes.
  const bool endsWithProvoking = mode != GL_POLYGON && vertices.back() == provoking;
  if (!batch.modeBits.Has(DrawMode::kFlat) || endsWithProvoking) return decompose();

  // Every vertex takes the colours, for the chip picks its own provoking vertex in each triangle of a fan.
  const BorrowedColors front(batch.frontColors, kArgbBits, vertices, provoking);
  const BorrowedColors back(batch.backColors, kArgbBits, vertices, provoking);
  // Specular alpha holds the fog factor, which must remain each vertex's own.
  const BorrowedColors frontSpecular(batch.frontSpecular, kRgbBits, vertices, provoking);
  const BorrowedColors backSpecular(batch.backSpecular, kRgbBits, vertices, provoking);
  // The borrowed colours last until the end of this scope, so the decomposer must run within it.
  decompose();
}

// Skipping the cut is possible only if no plane other than the sides is crossed and all three
// corners lie within the band.
bool FitsGuardBand(const GLContext& ctx, uint32_t crossed, uint32_t i0, uint32_t i1, uint32_t i2) {
  const Vec4* window = ctx.batch.windowCoords;
  return !(crossed & ~kClipSides) && VtxGuardBandApplies(ctx) && InGuardBand(window[i0]) && InGuardBand(window[i1]) &&
         InGuardBand(window[i2]);
}

}  // namespace

void ClipTriangle(GLContext& ctx, uint32_t i0, uint32_t i1, uint32_t i2, uint32_t provoking) {
  const uint32_t* codes = ctx.batch.clipCodes;
  const uint32_t crossed = codes[i0] | codes[i1] | codes[i2];
  // A shared bit puts all corners outside one plane. Left, left and top, left is dropped here;
  // left, right, top shares none and goes on.
  if ((codes[i0] & codes[i1] & codes[i2]) || (crossed & kClipUndrawable)) return;

  ClipWork work(i0, i1, i2, ctx.batch.clipFreeIndex);
  ClipWork::List *corners = &work.listA, *spare = &work.listB;
  if (crossed == 0 || FitsGuardBand(ctx, crossed, i0, i1, i2))
    return Draw(ctx, GL_TRIANGLE_FAN, {corners->data(), work.count}, provoking);

  for (uint32_t plane : kTriangleOrder) {
    // Cutting makes points between existing corners, so a plane that no original corner crossed
    // needs no test later.
    if (!(crossed & plane)) continue;
    if (!PlaneClipperOf(plane).polygon(ctx, work, *corners, *spare)) return;
    // The output of one plane is the input of the next, and corners names the result after the
    // last.
    std::swap(corners, spare);
  }
  // The provoking index stays the original one, even if that corner was cut away.
  Draw(ctx, GL_POLYGON, {corners->data(), work.count}, provoking);
}

void ClipLine(GLContext& ctx, uint32_t i0, uint32_t i1) {
  const uint32_t* codes = ctx.batch.clipCodes;
  const uint32_t crossed = codes[i0] | codes[i1];
  if ((codes[i0] & codes[i1]) || (crossed & kClipUndrawable)) return;

  uint32_t ends[] = {i0, i1};
  // A local copy, so each line starts at the same free slot and reuses the space.
  uint32_t nextFree = ctx.batch.clipFreeIndex;
  for (uint32_t plane : kLineOrder)
    if ((crossed & plane) && !PlaneClipperOf(plane).line(ctx, ends[0], ends[1], nextFree)) return;
  // If the second end was cut, ends[1] differs from i1, and flat shading borrows the colour of i1.
  Draw(ctx, GL_LINES, ends, i1);
}

}  // namespace qm
