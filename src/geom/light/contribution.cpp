/*
 * Evaluates one light at a time for a run of vertices and adds the result to the rows of
 * `LightWork`, so the caller must have put the starting colours there. `LightChooseContribution`
 * picks the routine once for each light: a plain directional light gets a loop with a constant
 * direction and half vector, and other lights get `LightLocal`, which finds direction, strength
 * and highlight for each vertex from its eye position.
 */
#include "geom/light/contribution.h"

#include <algorithm>
#include <cmath>

#include "base/make_table.h"
#include "geom/unit_vector.h"

namespace qm {
namespace {

// The terms that a routine for a positional light evaluates.
enum Term : unsigned { kSpot = 1, kAttenuation = 2, kSpecular = 4, kAllTerms = 7 };

Vec3 LightVectorToVertex(const Vec4& vertex, const Vec4& light) {
  // A w of 0 marks a direction. From a vertex at infinity any finite light lies straight back,
  // hence the negated vertex.
  if (vertex.w == 0) return light.w == 0 ? light.xyz() - vertex.xyz() : vertex.xyz() * -1;
  // Cross-multiplying by the w components saves a division and keeps the direction while both are
  // positive: light (3, 0, 0, 1) and vertex (2, 0, 0, 2), the point (1, 0, 0), give (4, 0, 0).
  return light.w == 0 ? light.xyz() : light.xyz() * vertex.w - vertex.xyz() * light.w;
}

float Attenuation(const Light& light, const Vec3& toLight) {
  if (light.position.w == 0) return 1;
  if (light.linearAtten == 0 && light.quadraticAtten == 0) return light.invConstantAtten;
  const float square = Dot(toLight, toLight);
  return 1 / (light.constantAtten + light.linearAtten * std::sqrt(square) + light.quadraticAtten * square);
}

float SpotFactor(const Light& light, const PowerCurve& curve, const Vec3& unitToLight) {
  // The vector runs from vertex to light and the spot direction away from the light, hence the
  // minus. With a cutoff of 60 degrees `cosCutoff` is 0.5, so a vertex 70 degrees off the axis,
  // cosine 0.34, gets nothing.
  const float cosine = -Dot(unitToLight, light.spotDirection);
  return cosine < light.cosCutoff ? 0 : curve.At(cosine);
}

template <unsigned kTerms>
void LightLocal(const Light& light, LightWork& work) {
  const LightProducts products = light.products[work.face];
  const PowerCurve& spotCurve = CurveOf(light.spotTable);
  LightWork::Rows& specularSum = work.SpecularSum();

  for (uint32_t i = 0; i < work.count; ++i) {
    const Vec4& position = work.positions[i];
    const Vec3 toLight = LightVectorToVertex(position, light.position);
    const Vec3 direction = UnitVector(toLight);
    float strength = kTerms & kAttenuation ? Attenuation(light, toLight) : 1;
    // `LightGeneral` compiles in all the terms and also serves lights without a cone, so the flag
    // has to be tested at run time too.
    if (kTerms & kSpot && light.isSpot) strength *= SpotFactor(light, spotCurve, direction);
    // Written as a negation so that a NaN is skipped as well. Outside the cone even the ambient
    // share is dropped.
    if (!(strength > 0)) continue;

    work.color.Add(i, products.ambient * strength);
    const Vec3 normal = work.normals.At(i);
    const float facing = Dot(normal, direction);
    if (!(facing > 0)) continue;
    work.color.Add(i, products.diffuse * (strength * facing));

    if (kTerms & kSpecular && products.hasSpecular) {
      const Vec3 toViewer = work.localViewer ? UnitVector(position.xyz() * -1) : Vec3{0, 0, 1};
      const float highlight = work.shininess->At(Dot(normal, UnitVector(direction + toViewer)));
      specularSum.Add(i, products.specular * (strength * highlight));
    }
  }
}

// The directions are given in the space that the normals are in.
template <Vec3 Light::*kDirection, Vec3 Light::*kHalfVector>
void LightInfinite(const Light& light, LightWork& work) {
  const LightProducts products = light.products[work.face];
  const Vec3 direction = light.*kDirection;
  const uint32_t count = work.count;

  for (uint32_t i = 0; i < count; ++i) {
    const float facing = Dot(work.normals.At(i), direction);
    // With 0 as the first argument, `std::max` turns a NaN into 0.
    work.color.Add(i, products.ambient + products.diffuse * std::max(0.0f, facing));
  }
  if (!products.hasSpecular) return;

  const Vec3 halfVector = light.*kHalfVector;
  LightWork::Rows& specularSum = work.SpecularSum();
  for (uint32_t i = 0; i < count; ++i) {
    const Vec3 normal = work.normals.At(i);
    if (std::signbit(Dot(normal, direction))) continue;
    specularSum.Add(i, products.specular * work.shininess->At(Dot(normal, halfVector)));
  }
}

constexpr auto kLocalContributions = MakeTable<kAllTerms + 1>([]<unsigned kTerms> { return &LightLocal<kTerms>; });

}  // namespace

void LightGeneral(const Light& light, LightWork& work) { LightLocal<kAllTerms>(light, work); }

bool LightIsInfinite(const Light& light, const LightModel& model) {
  return light.position.w == 0 && !light.isSpot && !model.localViewer;
}

LightContribution LightChooseContribution(const Light& light, const LightModel& model, bool eyeSpace) {
  if (LightIsInfinite(light, model)) {
    return eyeSpace ? LightInfinite<&Light::direction, &Light::halfVector>
                    : LightInfinite<&Light::objDirection, &Light::objHalfVector>;
  }
  // What is directional here has a cone or a local viewer, so it needs the vertex position after
  // all.
  if (light.position.w == 0) return LightGeneral;

  const Color& specular = light.glParams->specular;
  unsigned terms = 0;
  if (light.isSpot) terms |= kSpot;
  if (light.constantAtten != 1 || light.linearAtten != 0 || light.quadraticAtten != 0) terms |= kAttenuation;
  // Looks at the light's own colour because `LightValidate` rebuilds the products only after the
  // list. A material can also change later without a new choice, so `LightLocal` still checks
  // `hasSpecular`.
  if (specular.r != 0 || specular.g != 0 || specular.b != 0) terms |= kSpecular;
  return kLocalContributions[terms];
}

}  // namespace qm
