// The kernels for a processor with nothing but its floating-point unit.
#include <bit>

#include "geom/kernel/kernels.h"
#include "geom/unit_vector.h"

namespace qm {
namespace {

// The elements of a row lie four apart, so `m` points at the row's first one. A missing z counts
// as 0 and a missing w as 1: with two components the result is m[0] * x + m[4] * y + m[12].
template <unsigned kComponents>
float TransformRow(const float* m, const float* p) {
  float sum = m[0] * p[0] + m[4] * p[1];
  if constexpr (kComponents >= 3) sum += m[8] * p[2];
  return sum + (kComponents == 4 ? m[12] * p[kComponents - 1] : m[12]);
}

template <unsigned kComponents>
Vec4 Transform(const float* m, const float* p) {
  return {TransformRow<kComponents>(m, p), TransformRow<kComponents>(m + 1, p), TransformRow<kComponents>(m + 2, p),
          TransformRow<kComponents>(m + 3, p)};
}

// Floating-point compares are slow on the x87, and with a positive w the bit patterns tell the same.
uint32_t FrustumCodeByBits(const Vec4& c) {
  // Read as a signed integer, w is at or below 0 for both zeros and whenever its sign bit is set.
  // The bit patterns don't order that way there, so the ordinary compares take over.
  const auto w = std::bit_cast<int32_t>(c.w);
  if (w <= 0) return FrustumCode(c);
  const auto axis = [&](float v, uint32_t above, uint32_t below) {
    // One integer compare covers both planes of an axis. With w = 1 (0x3F800000), v = -2 has the
    // magnitude 0x40000000, which is larger, and its sign picks `below`; v = 1 and v = -1 are
    // equal to w and count as inside.
    if (MagnitudeBits(v) <= static_cast<uint32_t>(w)) return 0u;
    return std::bit_cast<int32_t>(v) < 0 ? below : above;
  };
  return axis(c.x, kClipRight, kClipLeft) | axis(c.y, kClipTop, kClipBottom) | axis(c.z, kClipFar, kClipNear);
}

uint32_t UserPlaneCode(const UserPlanes& planes, const Vec4& eye) {
  uint32_t code = 0;
  // Each pass clears the lowest set bit, so 0b101 tests planes 0 and 2 only. A vertex on a plane
  // gives 0 and is kept.
  for (uint32_t rest = planes.enabled; rest != 0; rest &= rest - 1) {
    const int plane = std::countr_zero(rest);
    if (Dot(planes.equations[plane], eye) < 0) code |= kClipUser0 << plane;
  }
  return code;
}

// `codeOf` takes a vertex's clip coordinates and its index.
template <unsigned kComponents, class CodeOf>
ClipSummary Project(const ProjectJob& job, CodeOf codeOf) {
  const Vec4 scale = job.viewportScale;
  const Vec4 offset = job.viewportOffset;
  // These are the neutral values for OR, AND and the finite test, and an empty job returns them as
  // they are. Codes 1 and 3 give an OR of 3 and an AND of 1, the planes that every vertex is
  // outside of.
  ClipSummary summary{0, ~0u, true};
  for (uint32_t i = 0; i < job.count; ++i) {
    const Vec4 c = job.clipCoords[i] = Transform<kComponents>(job.matrix, job.positions[i]);
    const uint32_t code = job.clipCodes[i] = codeOf(c, i);
    // Nothing tests w first. A w of 0 makes r infinite, and r is stored with the window
    // coordinates, so `allFinite` reports it.
    const float r = 1 / c.w;
    job.windowCoords[i] = {c.x * r * scale.x + offset.x, c.y * r * scale.y + offset.y, c.z * r * scale.z + offset.z, r};
    summary.codesOr |= code;
    summary.codesAnd &= code;
    summary.allFinite &= IsFinite(job.windowCoords[i]);
  }
  return summary;
}

template <unsigned kComponents>
ClipSummary XformClipProject(const ProjectJob& job) {
  return Project<kComponents>(job, [](const Vec4& c, uint32_t) { return FrustumCodeByBits(c); });
}

template <unsigned kComponents>
void EyePoints(const float* matrix, StridedFloats source, Vec4* destination, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) destination[i] = Transform<kComponents>(matrix, source[i]);
}

Vec3 Rotate(const float* m, const float* n) {
  return {m[0] * n[0] + m[4] * n[1] + m[8] * n[2], m[1] * n[0] + m[5] * n[1] + m[9] * n[2],
          m[2] * n[0] + m[6] * n[1] + m[10] * n[2]};
}

}  // namespace

constexpr ProjectKernels kXformClipProject = {XformClipProject<2>, XformClipProject<3>, XformClipProject<4>};

ClipSummary XformClipProjectUserPlanes(const ProjectJob& job, unsigned components, const UserPlanes& planes) {
  // Eye position i must belong to vertex i of the job, and has to be filled in before this runs.
  const auto codeOf = [&](const Vec4& c, uint32_t i) {
    return FrustumCode(c) | UserPlaneCode(planes, planes.eyePositions[i]);
  };
  if (components == 2) return Project<2>(job, codeOf);
  return components == 3 ? Project<3>(job, codeOf) : Project<4>(job, codeOf);
}

void XformEyePoints2(const float* matrix, StridedFloats source, Vec4* destination, uint32_t count) {
  EyePoints<2>(matrix, source, destination, count);
}

void XformEyePoints3(const float* matrix, StridedFloats source, Vec4* destination, uint32_t count) {
  EyePoints<3>(matrix, source, destination, count);
}

void XformEyePoints4(const float* matrix, StridedFloats source, Vec4* destination, uint32_t count) {
  EyePoints<4>(matrix, source, destination, count);
}

void XformNormals(const float* matrix, StridedFloats source, Vec3* destination, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) destination[i] = UnitVector(Rotate(matrix, source[i]));
}

void XformNormalsRenorm(const float* matrix, StridedFloats source, Vec3* destination, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    const Vec3 normal = Rotate(matrix, source[i]);
    // The test is exact, so a normal that rounding has moved off length 1 still goes through
    // `UnitVector`.
    destination[i] = Dot(normal, normal) == 1 ? normal : UnitVector(normal);
  }
}

}  // namespace qm
