// The context's evaluator maps and grids.
#pragma once

#include <array>

#include "base/owned.h"

namespace qm {

// The maps in the order of their targets and of their enable bits.
enum EvalMapIndex {
  kMapColor4,
  kMapIndex,
  kMapNormal,
  kMapTexCoord1,
  kMapTexCoord2,
  kMapTexCoord3,
  kMapTexCoord4,
  kMapVertex3,
  kMapVertex4,
  kEvalMapCount,
};

// One direction of a map.
struct EvalAxis {
  int order = 1;
  float from = 0, to = 1;
};

// A one-dimensional map is one whose `v` stays as it starts.
struct EvalMap {
  int components = 0;
  EvalAxis u, v;
  const float* points = nullptr;  // Point (i, j) is at (i x v.order + j) x components.
  OwnedArray<float> storage;      // Holds the points, unless they are the default.
};

struct EvalGridAxis {
  int segments = 1;
  float from = 0, to = 1;
};

// What GL_EVAL_BIT saves. Copying it back restores it.
struct EvalGrids {
  EvalGridAxis u1;      // The one-dimensional grid.
  EvalGridAxis u2, v2;  // The two-dimensional one.
};

struct EvalState {
  EvalGrids grids;
  std::array<EvalMap, kEvalMapCount> maps1, maps2;
};

}  // namespace qm
