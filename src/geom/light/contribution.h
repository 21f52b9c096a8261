// The routines that add one light's share to a run of vertices, each with only the terms that its light can produce.
#pragma once

#include <array>
#include <cstdint>

#include "geom/light/light_state.h"
#include "geom/light/specular_table.h"

namespace qm {

// One face of a run of vertices. Each component has a row of its own, which lets the compiler vectorise the loops.
struct LightWork {
  static constexpr uint32_t kMaxRun = 128;
  using Row = std::array<float, kMaxRun>;
  struct Rows {
    Row x, y, z;

    Vec3 At(uint32_t i) const { return {x[i], y[i], z[i]}; }
    void Set(uint32_t i, const Vec3& v) { x[i] = v.x, y[i] = v.y, z[i] = v.z; }
    void Add(uint32_t i, const Vec3& v) { Set(i, At(i) + v); }
  };

  uint32_t count;
  MaterialFace face;
  bool localViewer;
  bool separateSpecular;
  const PowerCurve* shininess;
  const Vec4* positions;  // In eye space; null when lighting is in object space.
  Rows normals;           // Negated for the back face.
  Rows color;
  Rows specular;  // Only with `separateSpecular`.

  Rows& SpecularSum() { return separateSpecular ? specular : color; }
};

// The whole lighting equation, for any light and any eye-space vertex.
void LightGeneral(const Light& light, LightWork& work);

// Whether the light needs neither the vertex's position nor the direction of the viewer.
bool LightIsInfinite(const Light& light, const LightModel& model);

LightContribution LightChooseContribution(const Light& light, const LightModel& model, bool eyeSpace);

}  // namespace qm
