// The kernels for SSE, as the Pentium III has it: no instruction of SSE2 or later.
#include <xmmintrin.h>

#include "geom/kernel/kernels.h"

namespace qm {
namespace {

constexpr int kPrefetchBytes = 64;
constexpr uint32_t kLanes = 4;

// Four vertices side by side: each member holds one coordinate of all of them.
struct Group {
  __m128 x, y, z, w;
};

QM_INLINE __m128 LoadPairs(const float* low, const float* high) {
  const __m128 half = _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(low));
  return _mm_loadh_pi(half, reinterpret_cast<const __m64*>(high));
}

QM_INLINE __m128 EvenLanes(__m128 low, __m128 high) { return _mm_shuffle_ps(low, high, _MM_SHUFFLE(2, 0, 2, 0)); }
QM_INLINE __m128 OddLanes(__m128 low, __m128 high) { return _mm_shuffle_ps(low, high, _MM_SHUFFLE(3, 1, 3, 1)); }

// Reads no more of a position than it has.
template <unsigned kComponents>
QM_INLINE Group Gather(const float* a, const float* b, const float* c, const float* d) {
  constexpr unsigned kLastPair = kComponents - 2;
  const __m128 headAb = LoadPairs(a, b), tailAb = LoadPairs(a + kLastPair, b + kLastPair);
  const __m128 headCd = LoadPairs(c, d), tailCd = LoadPairs(c + kLastPair, d + kLastPair);
  const __m128 x = EvenLanes(headAb, headCd), y = OddLanes(headAb, headCd), last = OddLanes(tailAb, tailCd);
  return kComponents == 4 ? Group{x, y, EvenLanes(tailAb, tailCd), last} : Group{x, y, last};
}

QM_INLINE Group Load(const Vec4* rows) {
  return {_mm_load_ps(&rows[0].x), _mm_load_ps(&rows[1].x), _mm_load_ps(&rows[2].x), _mm_load_ps(&rows[3].x)};
}

QM_INLINE void Store(Vec4* rows, const Group& group) {
  _mm_store_ps(&rows[0].x, group.x);
  _mm_store_ps(&rows[1].x, group.y);
  _mm_store_ps(&rows[2].x, group.z);
  _mm_store_ps(&rows[3].x, group.w);
}

QM_INLINE void StoreAsVertices(Vec4* vertices, Group group) {
  _MM_TRANSPOSE4_PS(group.x, group.y, group.z, group.w);
  Store(vertices, group);
}

QM_INLINE Group Spread(const float* v) {
  return {_mm_load1_ps(v), _mm_load1_ps(v + 1), _mm_load1_ps(v + 2), _mm_load1_ps(v + 3)};
}

// The codes travel in the floating-point registers, on which only bitwise operations touch them.
template <uint32_t kAbove, uint32_t kBelow>
QM_INLINE __m128 AxisCodes(__m128 coordinate, __m128 w) {
  const auto bit = [](uint32_t code) { return _mm_set1_ps(__builtin_bit_cast(float, code)); };
  return _mm_or_ps(_mm_and_ps(_mm_cmplt_ps(w, coordinate), bit(kAbove)),
                   _mm_and_ps(_mm_cmplt_ps(coordinate, -w), bit(kBelow)));
}

QM_INLINE __m128 FrustumCodes(const Group& clip) {
  const __m128 sides =
      _mm_or_ps(AxisCodes<kClipRight, kClipLeft>(clip.x, clip.w), AxisCodes<kClipTop, kClipBottom>(clip.y, clip.w));
  return _mm_or_ps(sides, AxisCodes<kClipFar, kClipNear>(clip.z, clip.w));
}

// The estimate, refined by one Newton step.
QM_INLINE __m128 Reciprocal(__m128 w) {
  const __m128 r = _mm_rcp_ps(w);
  return (r + r) - w * r * r;
}

// Leaves the clip coordinates, as groups, where the window coordinates will go. The last vertex fills up the last
// group.
template <unsigned kComponents>
QM_INLINE void TransformGroups(const ProjectJob& job) {
  const Group mx = Spread(job.matrix), my = Spread(job.matrix + 4), mz = Spread(job.matrix + 8),
              mw = Spread(job.matrix + 12);
  const auto transform = [&](const Group& p) __attribute__((always_inline)) {
    const auto row = [&](__m128 Group::*k) {
      __m128 sum = mx.*k * p.x + my.*k * p.y;
      if constexpr (kComponents >= 3) sum += mz.*k * p.z;
      return sum + (kComponents == 4 ? mw.*k * p.w : mw.*k);
    };
    return Group{row(&Group::x), row(&Group::y), row(&Group::z), row(&Group::w)};
  };

  StridedFloats next = job.positions;
  Vec4* out = job.windowCoords;
  uint32_t left = job.count;
  for (; left >= kLanes; left -= kLanes, out += kLanes, next.first = next[kLanes]) {
    _mm_prefetch(reinterpret_cast<const char*>(next[3]) + kPrefetchBytes, _MM_HINT_T0);
    Store(out, transform(Gather<kComponents>(next[0], next[1], next[2], next[3])));
  }
  if (left > 0) Store(out, transform(Gather<kComponents>(next[0], next[left / 2], next[left - 1], next[left - 1])));
}

ClipSummary ProjectGroups(const ProjectJob& job) {
  const Group scale = Spread(&job.viewportScale.x), offset = Spread(&job.viewportOffset.x);
  Vec4 *const clipCoords = job.clipCoords, *const windowCoords = job.windowCoords;
  uint32_t* const clipCodes = job.clipCodes;

  __m128 codesOr = _mm_setzero_ps(), codesAnd = _mm_cmpeq_ps(codesOr, codesOr);
  __m128 windowSum = _mm_setzero_ps();  // stays finite only if every term is
  for (size_t i = 0, count = job.count; i < count; i += kLanes) {
    const Group clip = Load(windowCoords + i);
    const __m128 r = Reciprocal(clip.w);
    StoreAsVertices(clipCoords + i, clip);

    const __m128 codes = FrustumCodes(clip);
    _mm_storeu_ps(reinterpret_cast<float*>(clipCodes + i), codes);
    codesOr = _mm_or_ps(codesOr, codes);
    codesAnd = _mm_and_ps(codesAnd, codes);

    const Group window{clip.x * r * scale.x + offset.x, clip.y * r * scale.y + offset.y,
                       clip.z * r * scale.z + offset.z, r};
    StoreAsVertices(windowCoords + i, window);
    windowSum += (window.x + window.y) + (window.z + window.w);
  }

  struct Words {
    uint32_t a, b, c, d;
  };
  const auto any = __builtin_bit_cast(Words, codesOr), all = __builtin_bit_cast(Words, codesAnd);
  const __m128 zeroOrNan = windowSum - windowSum;  // NOLINT(misc-redundant-expression): NaN where the sum is not finite
  return {any.a | any.b | any.c | any.d, all.a & all.b & all.c & all.d,
          _mm_movemask_ps(_mm_cmpunord_ps(zeroOrNan, zeroOrNan)) == 0};
}

// In one loop the two halves make a chain too long for the processor to overlap one group with the next.
template <unsigned kComponents>
ClipSummary XformSseClipProject(const ProjectJob& job) {
  TransformGroups<kComponents>(job);
  return ProjectGroups(job);
}

}  // namespace

constexpr ProjectKernels kXformSseClipProject = {XformSseClipProject<2>, XformSseClipProject<3>,
                                                 XformSseClipProject<4>};

void XformSsePoints3(const float* matrix, StridedFloats source, Vec4* destination, uint32_t count) {
  const __m128 x = _mm_loadu_ps(matrix), y = _mm_loadu_ps(matrix + 4), z = _mm_loadu_ps(matrix + 8),
               w = _mm_loadu_ps(matrix + 12);
  for (uint32_t i = 0; i < count; ++i) {
    const float* p = source[i];
    _mm_store_ps(&destination[i].x, x * _mm_load1_ps(p) + y * _mm_load1_ps(p + 1) + z * _mm_load1_ps(p + 2) + w);
  }
}

uint32_t PackColorSse(float red, float green, float blue, float alpha) {
  const __m128 full = _mm_set1_ps(255.0f);
  // The minimum keeps large values from converting to the most negative integer; the packing saturates the rest.
  const __m128 scaled = _mm_min_ps(full, _mm_mul_ps(_mm_setr_ps(blue, green, red, alpha), full));
  const __m64 words = _mm_packs_pi32(_mm_cvtps_pi32(scaled), _mm_cvtps_pi32(_mm_movehl_ps(scaled, scaled)));
  const auto packed = static_cast<uint32_t>(_mm_cvtsi64_si32(_mm_packs_pu16(words, words)));
  _mm_empty();
  return packed;
}

}  // namespace qm
