// The context's lights and materials: as the application gave them, and as the lighting stage uses them.
#pragma once

#include <array>
#include <cstdint>

#include "api/gl_enums.h"
#include "api/gl_types.h"
#include "base/flags.h"
#include "base/owned.h"
#include "base/vector.h"
#include "core/limits.h"

namespace qm {

struct GLContext;
struct LightWork;
struct SpecTable;

// Indexes of the arrays that hold one record for each face.
enum MaterialFace : uint8_t { kFrontMaterial, kBackMaterial };

inline constexpr float kNoSpotCutoff = 180;

// Colours that are called scaled run from 0 to `kColorScale` where the application's run from 0 to 1.
struct LightParams {
  Color ambient{0, 0, 0, kColorScale};  // All three scaled.
  Color diffuse{0, 0, 0, kColorScale};
  Color specular{0, 0, 0, kColorScale};
  Vec4 position{0, 0, 1, 0};
  Vec4 eyePosition{0, 0, 1, 0};
  Vec3 spotDirection{0, 0, -1};  // In eye space, not normalised.
  float spotExponent = 0;
  float spotCutoff = kNoSpotCutoff;
  float constantAtten = 1, linearAtten = 0, quadraticAtten = 0;
};

struct LightModel {
  Color ambient{0.2f * kColorScale, 0.2f * kColorScale, 0.2f * kColorScale, kColorScale};  // Scaled.
  bool localViewer = false;
  bool twoSided = false;
  GLenum colorControl = GL_SINGLE_COLOR_EXT;
};

struct MaterialParams {
  Color ambient{0.2f, 0.2f, 0.2f, 1};
  Color diffuse{0.8f, 0.8f, 0.8f, 1};
  Color specular{0, 0, 0, 1};
  Color emission{0, 0, 0, kColorScale};  // Scaled, unlike the others.
  float shininess = 0;
  float ambientIndex = 0, diffuseIndex = 1, specularIndex = 1;
  float indexShift = 0, indexOffset = 0;  // These can be set and read back, and do nothing else.
};

// What GL_LIGHTING_BIT saves, beside the shade model; `LightRestoreState` puts it back.
struct LightingState {
  GLenum colorMaterialFace = GL_FRONT_AND_BACK;
  GLenum colorMaterialMode = GL_AMBIENT_AND_DIFFUSE;
  LightModel model;
  std::array<MaterialParams, 2> materials;  // By `MaterialFace`.
  std::array<LightParams, kMaxLights> lights;
};

enum class MaterialChange : uint32_t {
  kAmbient = 0x1,
  kDiffuse = 0x2,
  kSpecular = 0x4,
  kEmission = 0x8,
  kShininess = 0x10,
  kIndexes = 0x20,
};
QM_FLAG_ENUM(MaterialChange)
using MaterialChanges = Flags<MaterialChange>;

// The derived state of one face.
struct Material {
  Vec3 baseColor{};                // Emission + scene ambient x ambient, scaled.
  float alpha = 0;                 // The diffuse alpha, scaled and clamped.
  SpecTable* specTable = nullptr;  // A counted reference; none stands for the exponent 0.
  float indexDiffuseOffset = 0, indexSpecularOffset = 0;
};

// One light's colours times one face's, scaled.
struct LightProducts {
  Vec3 ambient, diffuse, specular;
  bool hasSpecular;
};

struct Light;

// Adds one light's share to the colours of a run of vertices.
using LightContribution = void (*)(const Light& light, LightWork& work);

// The derived state of one enabled light.
struct Light {
  std::array<LightProducts, 2> products;  // By `MaterialFace`.
  const LightParams* glParams;
  Vec4 position;  // In eye space, as are the three directions below.
  float constantAtten, linearAtten, quadraticAtten, invConstantAtten;
  bool isSpot;
  float cosCutoff;
  Vec3 spotDirection;
  SpecTable* spotTable;              // A counted reference; none stands for the exponent 0.
  Vec3 direction, halfVector;        // Of a directional light under a viewer at infinity.
  Vec3 objDirection, objHalfVector;  // The same in object space, unless `eyeSpaceLighting`.
  LightContribution contribution;
  Light* next;
};

// The power tables that the context has built, in ascending order of exponent. It holds a reference on each.
struct SpecCache {
  OwnedArray<SpecTable*> tables;
  uint32_t count = 0;
};

// Makes the current colour a colour of one face's material.
using ColorMaterialProc = void (*)(GLContext& ctx, MaterialFace face, const Color& color);

struct DerivedLighting {
  std::array<Light, kMaxLights> records{};
  Light* lightList = nullptr;         // The enabled lights, in ascending order.
  bool eyeSpaceLighting = false;      // Lighting needs eye-space positions and normals.
  std::array<Material, 2> materials;  // By `MaterialFace`.
  SpecCache specCache;
  ColorMaterialProc colorMaterialProc = nullptr;
};

}  // namespace qm
