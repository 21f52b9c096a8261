// The generic vertex record that the software rasterizer, feedback and the raster position work with.
#pragma once

#include <array>

#include "base/vector.h"
#include "core/limits.h"

namespace qm {

// Colours run from 0 to 255. A record points into itself, so a copy still shows the original's colours until
// `UseOwnColors` is called on it. Procedures that change a record put it back before they return.
struct Vertex {
  Vec4 objectPos{0, 0, 0, 1};  // Raster position only.
  Vec3 normal{0, 0, 1};        // Raster position only.
  float clipW = 1;
  float eyeDistance = 0;             // Raster position only: the distance that fog uses.
  Vec4 window{0, 0, 0, 1};           // Internal window x, y and z, and 1 / clipW.
  Color* color = &frontColor;        // The colour in use: flat shading and back faces repoint it.
  Color* specular = &specularColor;  // Likewise.
  std::array<Vec4, kMaxTextureUnits> texCoord{{{0, 0, 0, 1}, {0, 0, 0, 1}}};  // s, t, r, q by unit.
  float fog = 1;                                                              // 1 is unfogged.
  bool edgeFlag = true;  // The edge that starts here is a boundary edge.
  Color frontColor{255, 255, 255, 255};
  Color backColor{255, 255, 255, 255};
  Color specularColor{0, 0, 0, 1};

  void UseOwnColors() {
    color = &frontColor;
    specular = &specularColor;
  }
};

// The current raster position. Its window coordinates carry neither the drawing origin nor the half-pixel shift.
struct RasterPosState {
  Vertex vertex;
  bool valid = true;
};

}  // namespace qm
