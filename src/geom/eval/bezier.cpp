/*
 * Evaluates a map as a sum of its control points weighted by Bernstein polynomials. Weights for
 * each direction are prepared first, and the point and both partials are then the same sum taken
 * with different weight sets. Weights stay from one map to the next, so a map of equal order and
 * domain needs no new ones.
 */
#include "geom/eval/bezier.h"

namespace qm {

void MapSampler::Basis::Prepare(const EvalAxis& axis) {
  const float t = (parameter_ - axis.from) / (axis.to - axis.from);
  // `order_` starts at 0, below any valid order, so the first call computes.
  if (axis.order == order_ && t == t_) return;
  order_ = axis.order;
  t_ = t;
  EvalBernsteinDeriv(t);
}

// Raises the degree one step at a time.
void MapSampler::Basis::EvalBernsteinDeriv(float t) {
  values[0] = 1;
  derivatives[0] = 0;
  for (int degree = 1; degree < order_; ++degree) {
    // The derivatives are the differences of the values one degree below the last.
    const bool last = degree == order_ - 1;
    // `before` is the old values[k - 1], saved because the array is overwritten in place. For t =
    // 0.25 and order 3 the values go from 1 to 0.75, 0.25 to 0.5625, 0.375, 0.0625, and the
    // derivatives are -0.75, 0.5, 0.25.
    float before = 0;
    for (int k = 0; k <= degree; ++k) {
      const float here = k < degree ? values[k] : 0;
      if (last) derivatives[k] = before - here;
      values[k] = (1 - t) * here + t * before;
      before = here;
    }
  }
}

Vec4 MapSampler::WeightedSum(const EvalMap& map, const Weights& u, const Weights& v) {
  float result[] = {0, 0, 0, 1};
  for (int c = 0; c < map.components; ++c) {
    float sum = 0;
    for (int i = 0; i < map.u.order; ++i) {
      const float* row = map.points + i * map.v.order * map.components + c;
      float rowSum = 0;
      for (int j = 0; j < map.v.order; ++j) rowSum += v[j] * row[j * map.components];
      sum += u[i] * rowSum;
    }
    result[c] = sum;
  }
  return {result[0], result[1], result[2], result[3]};
}

Vec4 MapSampler::EvalMap2At(const EvalMap& map) {
  u_.Prepare(map.u);
  v_.Prepare(map.v);
  return WeightedSum(map, u_.values, v_.values);
}

MapSampler::Partials MapSampler::EvalMap2AtDeriv(const EvalMap& map) {
  const Vec4 point = EvalMap2At(map);
  return {point, WeightedSum(map, u_.derivatives, v_.values), WeightedSum(map, u_.values, v_.derivatives)};
}

}  // namespace qm
