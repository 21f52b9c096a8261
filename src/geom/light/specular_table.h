// Tables of powers for shininess and spot exponents, shared by all users of one exponent.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "base/owned.h"
#include "base/rounding.h"

namespace qm {

struct GLContext;

// x^exponent for x from `base`, where the power has fallen to almost nothing, to 1.
struct PowerCurve {
  static constexpr int kSize = 256;

  float exponent;
  float base;
  float scale;
  std::array<float, kSize> values;

  // 0 below the base and for a NaN, 1 beyond the table.
  float At(float x) const {
    if (!(x >= base)) return 0;
    const float index = ToSingle((x - base) * scale + 0.5f);
    return index < kSize ? values[static_cast<int>(index)] : 1.0f;
  }
};

struct SpecTable {
  std::atomic<int32_t> references;  // A shared display list takes its tables into other threads' contexts.
  PowerCurve curve;
  Owned<SpecTable> self;  // Let go with the last reference.
};

// The table's curve, or that of the exponent 0 when there is no table.
const PowerCurve& CurveOf(const SpecTable* table);

// The table for an exponent, with a reference for the caller. Null, with GL_OUT_OF_MEMORY recorded, on failure.
[[nodiscard]] SpecTable* LightSpecTableFind(GLContext& ctx, float exponent);

// Drops one reference. The table may be null, and may come from another context.
void LightSpecTableRelease(GLContext& ctx, SpecTable* table);

// Makes `held` a reference to a table for the exponent. When none can be had it stays as it is.
void LightSpecTableAssign(GLContext& ctx, SpecTable*& held, float exponent);

// Drops the cache's references and empties it.
void LightSpecCacheFree(GLContext& ctx);

}  // namespace qm
