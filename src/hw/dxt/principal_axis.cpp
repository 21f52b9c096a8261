// The principal axis by repeated squaring: a high power of the covariance keeps only its largest eigenvector.
#include <bit>
#include <cmath>

#include "base/float_bits.h"
#include "hw/dxt/block_fit.h"

namespace qm::dxt {
namespace {

// Only the upper triangle.
struct Symmetric {
  Real xx, xy, xz, yy, yz, zz;

  Real Trace() const { return xx + yy + zz; }
  Symmetric operator*(Real k) const { return {xx * k, xy * k, xz * k, yy * k, yz * k, zz * k}; }
};

Symmetric CovarianceOf(Colors centred) {
  Symmetric sum{};
  for (const Triple& c : centred) {
    sum = {sum.xx + c[0] * c[0], sum.xy + c[0] * c[1], sum.xz + c[0] * c[2],
           sum.yy + c[1] * c[1], sum.yz + c[1] * c[2], sum.zz + c[2] * c[2]};
  }
  return sum;
}

QM_INLINE Symmetric Squared(const Symmetric& m) {
  const Real xy2 = m.xy * m.xy, xz2 = m.xz * m.xz, yz2 = m.yz * m.yz;
  return {m.xx * m.xx + xy2 + xz2, m.xx * m.xy + m.xy * m.yy + m.xz * m.yz, m.xx * m.xz + m.xy * m.yz + m.xz * m.zz,
          xy2 + m.yy * m.yy + yz2, m.xy * m.xz + m.yy * m.yz + m.yz * m.zz, xz2 + yz2 + m.zz * m.zz};
}

// Scales by a power of two, which changes no mantissa and so no result, to keep the powers within a float's range.
Symmetric WithTraceNearOne(const Symmetric& m) {
  return m * (1 / Real(std::bit_cast<float>(std::bit_cast<uint32_t>(m.Trace().value()) & kFloatExponentMask)));
}

Triple UnitRow(Triple row, Real squaredLength) { return row / ToSingle(std::sqrt(squaredLength.value())); }

}  // namespace

Triple DxtBlockStats(Colors centred) {
  constexpr int kRounds = 3, kSquaringsPerRound = 8;
  constexpr Real kTrace = 3.5f;  // puts the largest eigenvalue above 1
  Symmetric m = CovarianceOf(centred), root = m;
  for (int round = 0; round < kRounds; ++round) {
    m = m * (kTrace / m.Trace());
    for (int i = 0; i < kSquaringsPerRound; ++i) {
      root = i == kSquaringsPerRound / 2 ? WithTraceNearOne(m) : m;
      m = Squared(root);
    }
  }
  // A diagonal element of the square is the squared length of that row of the root.
  if (m.xx > m.yy && m.xx > m.zz) return UnitRow({root.xx, root.xy, root.xz}, m.xx);
  if (m.yy > m.zz && m.xx <= m.yy) return UnitRow({root.xy, root.yy, root.yz}, m.yy);
  return UnitRow({root.xz, root.yz, root.zz}, m.zz);
}

}  // namespace qm::dxt
