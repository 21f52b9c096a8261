// The kernels for SSE, as the Pentium III has it: no instruction of SSE2 or later.
#include <xmmintrin.h>

#include "geom/kernel/kernels.h"

namespace qm {
namespace {

constexpr int kPrefetchBytes = 64;

// The clip code for the sign masks of the two packed compares: x, y, z, w above w in the low four bits, and the same
// below -w in the high four.
struct CodeTable {
  uint8_t codes[256];
};

constexpr CodeTable kCodeOfMasks = [] {
  constexpr uint32_t kBits[8] = {kClipRight, kClipTop, kClipFar, 0, kClipLeft, kClipBottom, kClipNear, 0};
  CodeTable table{};
  for (unsigned masks = 0; masks < 256; ++masks)
    for (unsigned bit = 0; bit < 8; ++bit)
      if (masks >> bit & 1) table.codes[masks] |= static_cast<uint8_t>(kBits[bit]);
  return table;
}();

struct Columns {
  explicit Columns(const float* m)
      : x(_mm_loadu_ps(m)), y(_mm_loadu_ps(m + 4)), z(_mm_loadu_ps(m + 8)), w(_mm_loadu_ps(m + 12)) {}

  template <unsigned kComponents>
  __m128 Transform(const float* p) const {
    __m128 sum = _mm_add_ps(_mm_mul_ps(x, _mm_load1_ps(p)), _mm_mul_ps(y, _mm_load1_ps(p + 1)));
    if constexpr (kComponents >= 3) sum = _mm_add_ps(sum, _mm_mul_ps(z, _mm_load1_ps(p + 2)));
    if constexpr (kComponents == 4) return _mm_add_ps(sum, _mm_mul_ps(w, _mm_load1_ps(p + 3)));
    return _mm_add_ps(sum, w);
  }

  __m128 x, y, z, w;
};

// The estimate, refined by one Newton step.
__m128 Reciprocal(__m128 w) {
  const __m128 r = _mm_rcp_ps(w);
  return _mm_sub_ps(_mm_add_ps(r, r), _mm_mul_ps(_mm_mul_ps(w, r), r));
}

template <unsigned kComponents>
ClipSummary XformSseClipProject(const ProjectJob& job) {
  const auto [matrix, positions, clipCoords, windowCoords, clipCodes, viewportScale, viewportOffset, count] = job;
  const Columns columns(matrix);
  const __m128 scale = _mm_loadu_ps(&viewportScale.x);
  const __m128 offset = _mm_loadu_ps(&viewportOffset.x);
  const __m128 signs = _mm_set1_ps(-0.0f);
  const __m128 unitW = _mm_setr_ps(0, 0, 0, 1);
  const __m128 keepXyz = _mm_cmpeq_ps(unitW, _mm_setzero_ps());

  uint32_t codesOr = 0, codesAnd = ~0u;
  __m128 windowSum = _mm_setzero_ps();  // stays finite only if every term is
  for (uint32_t i = 0; i < count; ++i) {
    const float* position = positions[i];
    _mm_prefetch(reinterpret_cast<const char*>(position) + kPrefetchBytes, _MM_HINT_T0);
    const __m128 clip = columns.Transform<kComponents>(position);
    _mm_store_ps(&clipCoords[i].x, clip);

    const __m128 w = _mm_shuffle_ps(clip, clip, _MM_SHUFFLE(3, 3, 3, 3));
    const auto above = static_cast<unsigned>(_mm_movemask_ps(_mm_cmplt_ps(w, clip)));
    const auto below = static_cast<unsigned>(_mm_movemask_ps(_mm_cmplt_ps(clip, _mm_xor_ps(w, signs))));
    const uint32_t code = clipCodes[i] = kCodeOfMasks.codes[above | below << 4];
    codesOr |= code;
    codesAnd &= code;

    const __m128 xyz1 = _mm_or_ps(_mm_and_ps(clip, keepXyz), unitW);
    const __m128 window = _mm_add_ps(_mm_mul_ps(_mm_mul_ps(xyz1, Reciprocal(w)), scale), offset);
    _mm_store_ps(&windowCoords[i].x, window);
    windowSum = _mm_add_ps(windowSum, window);
  }
  const __m128 zeroOrNan = _mm_sub_ps(windowSum, windowSum);
  return {codesOr, codesAnd, _mm_movemask_ps(_mm_cmpunord_ps(zeroOrNan, zeroOrNan)) == 0};
}

}  // namespace

constexpr ProjectKernels kXformSseClipProject = {XformSseClipProject<2>, XformSseClipProject<3>,
                                                 XformSseClipProject<4>};

void XformSsePoints3(const float* matrix, StridedFloats source, Vec4* destination, uint32_t count) {
  const Columns columns(matrix);
  for (uint32_t i = 0; i < count; ++i) _mm_store_ps(&destination[i].x, columns.Transform<3>(source[i]));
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
