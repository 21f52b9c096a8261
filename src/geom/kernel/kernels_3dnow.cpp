// The kernels for 3DNow!. Its registers are those of the x87, so nothing here does scalar floating-point arithmetic,
// and each routine ends by giving them back.
#include <mm3dnow.h>

#include "base/float_bits.h"
#include "geom/kernel/kernels.h"

namespace qm {
namespace {

constexpr int kPrefetchBytes = 64;
// Floats are kept as bit patterns, so that they reach the registers through integer moves.
constexpr int kOneBits = 0x3F800000;
constexpr int k255Bits = 0x437F0000;
constexpr int kSignBit = static_cast<int>(kFloatSignBit);
constexpr int kExponentBits = static_cast<int>(kFloatExponentMask);
constexpr int kExponentUnit = static_cast<int>(kFloatExponentUnit);

__m64 LoadOne(const float* p) {
  int bits;
  __builtin_memcpy(&bits, p, sizeof bits);
  // The upper half becomes zero, which Transform relies on when it merges z with an OR.
  return _mm_cvtsi32_si64(bits);
}

__m64 LoadPair(const float* p) {
  __m64 pair;
  __builtin_memcpy(&pair, p, sizeof pair);
  return pair;
}

// Four floats in two registers.
struct Quad {
  __m64 xy, zw;
};

Quad Load(const Vec4& v) { return {LoadPair(&v.x), LoadPair(&v.z)}; }
void Store(Vec4& v, const Quad& quad) { __builtin_memcpy(static_cast<void*>(&v), &quad, sizeof quad); }

// A matrix by rows, so that each result is a dot product, which the accumulate instruction finishes.
struct Rows {
  Quad row[4];
};

Rows XformTransposeMatrix3DNow(const float* m) {
  Rows rows;
  for (int r = 0; r < 4; r += 2) {
    // The matrix holds its columns one after another, so row 0 gathers elements 0, 4, 8 and 12.
    // Each pass takes two elements of every column and builds two rows from them.
    const __m64 x = LoadPair(m + r), y = LoadPair(m + 4 + r), z = LoadPair(m + 8 + r), w = LoadPair(m + 12 + r);
    rows.row[r] = {_mm_unpacklo_pi32(x, y), _mm_unpacklo_pi32(z, w)};
    rows.row[r + 1] = {_mm_unpackhi_pi32(x, y), _mm_unpackhi_pi32(z, w)};
  }
  return rows;
}

template <unsigned kComponents>
QM_INLINE Quad Transform(const Rows& rows, const float* p) {
  const __m64 xy = LoadPair(p);
  // Missing components default to z = 0 and w = 1. Three components put z into the empty lower
  // half, and four replace the pair.
  __m64 zw = _mm_setr_pi32(0, kOneBits);
  if constexpr (kComponents == 3) zw = _mm_or_si64(zw, LoadOne(p + 2));
  if constexpr (kComponents == 4) zw = LoadPair(p + 2);
  // Gives x and z terms summed in the lower half, y and w terms in the upper. The accumulate then
  // adds the halves of two rows at once.
  const auto halves = [&](int r) { return _m_pfadd(_m_pfmul(rows.row[r].xy, xy), _m_pfmul(rows.row[r].zw, zw)); };
  return {_m_pfacc(halves(0), halves(1)), _m_pfacc(halves(2), halves(3))};
}

// The estimate, refined to full precision in two steps.
__m64 Reciprocal(__m64 w) {
  // The estimate is made from the lower half alone and fills both, so `w` must come with the same
  // value in each half.
  const __m64 estimate = _m_pfrcp(w);
  return _m_pfrcpit2(_m_pfrcpit1(w, estimate), estimate);
}

__m64 CodeBits(__m64 pair, __m64 w, __m64 aboveBits, __m64 belowBits) {
  const __m64 negated = _mm_xor_si64(pair, _mm_set1_pi32(kSignBit));
  // Both comparisons are strict, so a coordinate equal to w or -w is inside. With w = 2, an x of
  // -3 negates to 3, exceeds w and sets the bit for below.
  return _mm_or_si64(_mm_and_si64(_m_pfcmpgt(pair, w), aboveBits), _mm_and_si64(_m_pfcmpgt(negated, w), belowBits));
}

// Sets the top bit of a half whose exponent is all ones.
__m64 NonFiniteMarks(const Quad& quad) {
  const auto marks = [](__m64 pair) {
    // The mask drops the number's own sign, and adding one exponent unit carries into the top bit
    // only from an exponent of all ones.
    return _mm_add_pi32(_mm_and_si64(pair, _mm_set1_pi32(kExponentBits)), _mm_set1_pi32(kExponentUnit));
  };
  return _mm_or_si64(marks(quad.xy), marks(quad.zw));
}

int OrOfHalves(__m64 pair) { return _mm_cvtsi64_si32(_mm_or_si64(pair, _mm_unpackhi_pi32(pair, pair))); }

template <unsigned kComponents>
ClipSummary Xform3DNowClipProject(const ProjectJob& job) {
  const Rows rows = XformTransposeMatrix3DNow(job.matrix);
  const Quad scale = Load(job.viewportScale);
  const Quad offset = Load(job.viewportOffset);

  // The neutral values for OR and AND, returned unchanged for an empty batch.
  uint32_t codesOr = 0, codesAnd = ~0u;
  __m64 nonFinite = _mm_setzero_si64();
  for (uint32_t i = 0; i < job.count; ++i) {
    const float* position = job.positions[i];
    __builtin_prefetch(reinterpret_cast<const char*>(position) + kPrefetchBytes);
    // The whole position is in registers before the store, which lets the clip coordinates
    // overwrite the positions.
    const Quad clip = Transform<kComponents>(rows, position);
    Store(job.clipCoords[i], clip);

    const __m64 w = _mm_unpackhi_pi32(clip.zw, clip.zw);
    const __m64 sides =
        CodeBits(clip.xy, w, _mm_setr_pi32(kClipRight, kClipTop), _mm_setr_pi32(kClipLeft, kClipBottom));
    // The upper half holds w itself, so its masks are zero.
    const __m64 depth = CodeBits(clip.zw, w, _mm_setr_pi32(kClipFar, 0), _mm_setr_pi32(kClipNear, 0));
    const uint32_t code = job.clipCodes[i] = static_cast<uint32_t>(OrOfHalves(_mm_or_si64(sides, depth)));
    codesOr |= code;
    codesAnd &= code;

    const __m64 r = Reciprocal(w);
    // Pairing z with 1 makes the fourth window element 1 / w, given the scale of 1 and offset of 0
    // there. For w = 2 it is 0.5.
    const __m64 z1 = _mm_unpacklo_pi32(clip.zw, _mm_cvtsi32_si64(kOneBits));
    const Quad window{_m_pfadd(_m_pfmul(_m_pfmul(clip.xy, r), scale.xy), offset.xy),
                      _m_pfadd(_m_pfmul(_m_pfmul(z1, r), scale.zw), offset.zw)};
    Store(job.windowCoords[i], window);
    nonFinite = _mm_or_si64(nonFinite, NonFiniteMarks(window));
  }
  // The marks sit in the sign bit, so a negative result means that some window coordinate was
  // marked. This uses the shared registers and must come before they are given back.
  const bool allFinite = OrOfHalves(nonFinite) >= 0;
  _m_femms();
  return {codesOr, codesAnd, allFinite};
}

// Taken by reference, the floats are read from memory as bits, without an x87 load.
__m64 PairToBytes(const float& low, const float& high) {
  const __m64 full = _mm_set1_pi32(k255Bits);
  const __m64 scaled = _m_pfmul(_mm_unpacklo_pi32(LoadOne(&low), LoadOne(&high)), full);
  // Clamping comes before the conversion, which truncates: 0.5 scales to 127.5 and becomes 127.
  return _m_pf2id(_m_pfmin(_m_pfmax(scaled, _mm_setzero_si64()), full));
}

}  // namespace

constexpr ProjectKernels kXform3DNowClipProject = {Xform3DNowClipProject<2>, Xform3DNowClipProject<3>,
                                                   Xform3DNowClipProject<4>};

void XformEyePoints3Loop(const float* matrix, StridedFloats source, Vec4* destination, uint32_t count) {
  const Rows rows = XformTransposeMatrix3DNow(matrix);
  for (uint32_t i = 0; i < count; ++i) Store(destination[i], Transform<3>(rows, source[i]));
  _m_femms();
}

uint32_t PackColor3DNow(float red, float green, float blue, float alpha) {
  // Blue comes first because the lowest word ends up in the lowest byte. Opaque red gives
  // 0xFFFF0000.
  const __m64 words = _mm_packs_pi32(PairToBytes(blue, green), PairToBytes(red, alpha));
  const auto packed = static_cast<uint32_t>(_mm_cvtsi64_si32(_mm_packs_pu16(words, words)));
  _m_femms();
  return packed;
}

}  // namespace qm
