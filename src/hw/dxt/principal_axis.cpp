// The principal axis by repeated squaring: a high power of the covariance keeps only its largest eigenvector.
#include <cmath>

#include "hw/dxt/block_fit.h"

namespace qm::dxt {
namespace {

// Only the upper triangle.
template <class Number>
struct Symmetric {
  Number xx, xy, xz, yy, yz, zz;
};

using Covariance = Symmetric<WideReal>;

Covariance CovarianceOf(Colors centred) {
  Symmetric<Real> sum{};
  for (const Triple& c : centred) {
    sum = {sum.xx + c[0] * c[0], sum.xy + c[0] * c[1], sum.xz + c[0] * c[2],
           sum.yy + c[1] * c[1], sum.yz + c[1] * c[2], sum.zz + c[2] * c[2]};
  }
  return {sum.xx.value(), sum.xy.value(), sum.xz.value(), sum.yy.value(), sum.yz.value(), sum.zz.value()};
}

// With a trace of 3.5 the largest eigenvalue lies above 1, and its 256th power still fits a double.
Covariance Normalized(const Covariance& m) {
  const WideReal k = 3.5f / (m.xx + m.yy + m.zz);
  return {m.xx * k, m.xy * k, m.xz * k, m.yy * k, m.yz * k, m.zz * k};
}

QM_INLINE Covariance Squared(const Covariance& m) {
  const WideReal xy2 = m.xy * m.xy, xz2 = m.xz * m.xz, yz2 = m.yz * m.yz;
  return {m.xx * m.xx + xy2 + xz2, m.xx * m.xy + m.xy * m.yy + m.xz * m.yz, m.xx * m.xz + m.xy * m.yz + m.xz * m.zz,
          xy2 + m.yy * m.yy + yz2, m.xy * m.xz + m.yy * m.yz + m.yz * m.zz, xz2 + yz2 + m.zz * m.zz};
}

Triple UnitRow(WideReal x, WideReal y, WideReal z, WideReal squaredLength) {
  const WideReal length = WideReal::Nearest(std::sqrt(squaredLength.value()));
  return {(x / length).value(), (y / length).value(), (z / length).value()};
}

}  // namespace

Triple DxtBlockStats(Colors centred) {
  constexpr int kRounds = 3, kSquaringsPerRound = 8;
  Covariance m = CovarianceOf(centred), root = m;
  for (int round = 0; round < kRounds; ++round) {
    m = Normalized(m);
    for (int i = 0; i < kSquaringsPerRound; ++i) {
      root = m;
      m = Squared(root);
    }
  }
  // A diagonal element of the square is the squared length of that row of the root.
  if (m.xx > m.yy && m.xx > m.zz) return UnitRow(root.xx, root.xy, root.xz, m.xx);
  if (m.yy > m.zz && m.xx <= m.yy) return UnitRow(root.xy, root.yy, root.yz, m.yy);
  return UnitRow(root.xz, root.yz, root.zz, m.zz);
}

}  // namespace qm::dxt
