// The value and the partial derivatives of an evaluator map at a parameter.
#pragma once

#include <array>

#include "base/vector.h"
#include "core/limits.h"
#include "geom/eval/eval_state.h"

namespace qm {

// Evaluates maps at one (u, v). Maps that agree in order and domain share their Bernstein values.
// Components that a map lacks are those of (0, 0, 0, 1).
class MapSampler {
 public:
  MapSampler(float u, float v) : u_(u), v_(v) {}

  Vec4 EvalMap2At(const EvalMap& map);

  // The partials lack the constant factors of the degree and the domain.
  struct Partials {
    Vec4 point, alongU, alongV;
  };
  Partials EvalMap2AtDeriv(const EvalMap& map);

 private:
  using Weights = std::array<float, kMaxEvalOrder>;

  class Basis {
   public:
    explicit Basis(float parameter) : parameter_(parameter) {}
    void Prepare(const EvalAxis& axis);

    Weights values, derivatives;

   private:
    void EvalBernsteinDeriv(float t);

    float parameter_;
    float t_ = 0;
    int order_ = 0;
  };

  static Vec4 WeightedSum(const EvalMap& map, const Weights& u, const Weights& v);

  Basis u_, v_;
};

}  // namespace qm
