// The search for a line through a block's colours. It takes turns at giving each texel its nearest level and at fitting
// the line to those levels by least squares, and when that settles it tries to move single texels.
#include <bit>

#include "base/vector.h"
#include "hw/dxt/block_fit.h"

namespace qm::dxt {
namespace {

// All that a fit needs to know of an assignment of levels.
struct LevelSums {
  int levels = 0;
  int squares = 0;
  Triple moment{};  // level x colour

  LevelSums Moved(int level, int direction, const Triple& color) const {
    return {levels + direction, squares + 2 * direction * level + 1, moment + color * direction};
  }
};

struct Line {
  Triple e0, e1, axis;
  Real error;  // less a constant that is the same for every line of the block
};

Line LeastSquares(const LevelSums& sums, int count, int lastLevel) {
  const Real determinant = count * (count * sums.squares - sums.levels * sums.levels);
  const Triple axis = sums.moment * count;
  return {axis * -sums.levels / determinant, axis * (count * lastLevel - sums.levels) / determinant, axis,
          -Dot(axis, axis) / determinant};
}

// Clamps the first endpoint, then gives each in turn its best place for the other.
Line KeepInside(const Box& box, Line line, const LevelSums& sums, int count, int lastLevel) {
  // The sums of the products of the endpoints' shares in a texel, with the shares counted in levels.
  const Real share11 = sums.squares;
  const Real share01 = lastLevel * sums.levels - sums.squares;
  const Real share00 = count * lastLevel * lastLevel - 2 * lastLevel * sums.levels + sums.squares;
  Real error = 0;
  for (unsigned c = 0; c < kChannels; ++c) {
    const auto inside = [&](Real value) { return Clamp(value, box.low[c], box.high[c]); };
    const Real pull = sums.moment[c] * lastLevel;
    const Real e1 = inside((pull - inside(line.e0[c]) * share01) / share11);
    const Real e0 = inside((-pull - e1 * share01) / share00);
    error += e0 * e0 * share00 + 2 * e0 * e1 * share01 + e1 * e1 * share11 - 2 * pull * (e1 - e0);
    line.e0[c] = e0;
    line.e1[c] = e1;
  }
  line.error = error / (lastLevel * lastLevel);
  return line;
}

class AxisSearch {
 public:
  AxisSearch(Colors centred, const Triple& axis, const Box* box) : colors_(centred), box_(box) {
    best_.axis = axis;
    levels_.fill(kNoLevel);
    Project();
    low_ = high_ = projections_[0];
    for (size_t i = 1; i < colors_.size(); ++i) {
      low_ = Min(low_, projections_[i]);
      high_ = Max(high_, projections_[i]);
    }
  }

  LineFit Run(Triple& lastAxis) {
    for (int budget = kRefinements;;) {
      const bool changed = AssignLevels();
      if (usedLevels_ == 1) lastLevel_ = 0;
      if (usedLevels_ == 1 || budget < 0) break;
      --budget;
      if (changed) Refit();
      if ((changed || MoveOneTexel()) && budget >= 0) continue;
      if (!DropEmptyEnds() && !changed) break;
    }
    lastAxis = best_.axis;
    return {best_.e0, best_.e1, lastLevel_, levels_};
  }

 private:
  static constexpr int kRefinements = 20;
  static constexpr int kNoLevel = -1;

  void Project() {
    for (size_t i = 0; i < colors_.size(); ++i) projections_[i] = Dot(colors_[i], best_.axis);
  }

  // Returns whether any texel's level changed.
  bool AssignLevels() {
    Real thresholds[kMaxLevel];
    for (int k = 0; k < kMaxLevel; ++k) {
      thresholds[k] = k < lastLevel_ ? low_ + (Real(k) + 0.5f) * (high_ - low_) / lastLevel_ : Real(FLT_MAX);
    }
    // The four counts share one word, a byte each, so that they stay in a register.
    uint32_t counts = 0;
    int differences = 0;
    for (size_t i = 0; i < colors_.size(); ++i) {
      const Real t = projections_[i];
      const int level = (t >= thresholds[0]) + (t >= thresholds[1]) + (t >= thresholds[2]);
      differences |= level ^ levels_[i];
      levels_[i] = level;
      counts += 1u << 8 * level;
    }
    population_ = std::bit_cast<decltype(population_)>(counts);
    usedLevels_ = 0;
    for (int texels : population_) usedLevels_ += texels != 0;
    return differences != 0;
  }

  Line Fit(const LevelSums& sums) const {
    const int count = static_cast<int>(colors_.size());
    const Line free = LeastSquares(sums, count, lastLevel_);
    return box_ ? KeepInside(*box_, free, sums, count, lastLevel_) : free;
  }

  void Adopt(const Line& line) {
    best_ = line;
    low_ = Dot(line.e0, line.axis);
    high_ = Dot(line.e1, line.axis);
    Project();
  }

  void Refit() {
    LevelSums sums;
    for (size_t i = 0; i < colors_.size(); ++i) {
      const int level = levels_[i];
      sums = {sums.levels + level, sums.squares + level * level, sums.moment + colors_[i] * level};
    }
    sums_ = sums;
    Adopt(Fit(sums));
  }

  // Takes the first line that is no worse when a level's outermost texel counts toward the level beside it.
  bool MoveOneTexel() {
    for (int direction : {+1, -1}) {
      const auto outermost = OutermostTexels(direction);
      for (int step = 0; step < lastLevel_; ++step) {
        const int level = direction > 0 ? step : step + 1;
        if (population_[level] == 0 || (population_[level] == 1 && usedLevels_ == 2)) continue;
        const Line candidate = Fit(sums_.Moved(level, direction, colors_[outermost[level]]));
        if (candidate.error > best_.error) continue;
        Adopt(candidate);
        return true;
      }
    }
    return false;
  }

  // For each level in use, its texel that lies farthest in that direction.
  std::array<uint8_t, kMaxLevel + 1> OutermostTexels(int direction) const {
    std::array<uint8_t, kMaxLevel + 1> texels{};
    Real farthest[kMaxLevel + 1] = {-FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX};
    for (size_t i = 0; i < colors_.size(); ++i) {
      const Real reach = projections_[i] * direction;
      const int level = levels_[i];
      texels[level] = reach > farthest[level] ? static_cast<uint8_t>(i) : texels[level];
      farthest[level] = Max(farthest[level], reach);
    }
    return texels;
  }

  // Pulls the endpoints in to the levels in use: two become the ends, and three in a row a fit of three colours.
  bool DropEmptyEnds() {
    int first = 0, last = lastLevel_;
    while (population_[first] == 0) ++first;
    while (population_[last] == 0) --last;
    if (first == 0 && last == lastLevel_) return false;

    const auto pullIn = [&]<class Point>(Point& start, Point& end) {
      if (usedLevels_ == 3) {
        Point& idle = first == 0 ? end : start;
        idle = idle * (Real(2) / 3) + (first == 0 ? start : end) * (Real(1) / 3);
      } else {
        const Point span = end - start;
        end = start + span * (Real(last) / lastLevel_);
        start = start + span * (Real(first) / lastLevel_);
      }
    };
    pullIn(best_.e0, best_.e1);
    pullIn(low_, high_);
    if (usedLevels_ == 3) lastLevel_ = 2;
    return true;
  }

  const Colors colors_;
  const Box* const box_;  // null when the endpoints are free

  Line best_{};
  Real low_, high_;  // the projections of the endpoints
  Real projections_[kBlockTexels]{};

  int lastLevel_ = kMaxLevel;
  PerTexel levels_;
  std::array<uint8_t, kMaxLevel + 1> population_{};
  int usedLevels_ = 0;
  LevelSums sums_;
};

}  // namespace

LineFit DxtSearchAxis(Colors centred, Triple& axis) { return AxisSearch(centred, axis, nullptr).Run(axis); }

LineFit DxtSearchAxisClamped(Colors centred, Triple& axis, const Box& box) {
  return AxisSearch(centred, axis, &box).Run(axis);
}

}  // namespace qm::dxt
