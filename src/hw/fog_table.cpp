// The chip's fog table: 32 factors over the part of the depth range in which the fog changes.
#include <array>
#include <bit>
#include <cmath>

#include "base/rounding.h"
#include "core/context.h"
#include "hw/fog.h"

namespace qm {
namespace {

// Fog values run from 0, all fog, to 255.
constexpr float kNoFog = 255;
constexpr float kStillClearLinear = 242;
constexpr float kStillClearExponential = 249.5f;
constexpr float kCompleteFog = 0.255f;

constexpr unsigned kMaxShift = kFogTableShift.Max();
constexpr unsigned kMaxNarrow = kFogTableNarrow.Max();

constexpr float HalfToThe(unsigned power) { return 1.0f / static_cast<float>(1u << power); }

// The fog value as a function of window depth.
class FogCurve {
 public:
  FogCurve(const FogState& fog, const Matrix& inverseTranspose) : fog_(fog), inverse_(inverseTranspose.elements) {}

  float operator()(float z) const {
    const float distance = EyeDistance(z);
    if (fog_.mode == GL_EXP) return Decay(fog_.density * distance);
    if (fog_.mode == GL_EXP2) return Decay(ToSingle(fog_.density * fog_.density) * distance * distance);
    const float factor =
        fog_.start < fog_.end ? (fog_.end - distance) * fog_.scale : (distance - fog_.start) * fog_.scale;
    return Clamp(factor * kNoFog, 0.0f, kNoFog);
  }

 private:
  static float Decay(double exponent) { return Clamp(static_cast<float>(kNoFog * std::exp(-exponent)), 0.0f, kNoFog); }

  float EyeDistance(float z) const {
    const float device = 2 * z - 1;
    return std::abs((inverse_[10] * device + inverse_[11]) / (inverse_[14] * device + inverse_[15]));
  }

  const FogState& fog_;
  const std::array<float, 16>& inverse_;
};

// How often the depth range can be halved toward its far end without passing the place where linear fog starts.
unsigned LinearStartShift(const FogState& fog, const ProjectionEntry& projection) {
  const std::array<float, 16>& m = projection.matrix.elements;
  const float nearDistance = projection.isOrtho ? (m[14] + 1) / m[10] : -0.5f * m[14] * ((m[10] + 1) / (1 - m[10]) + 1);
  const float eyeZ = -Max(Min(fog.start, fog.end), nearDistance);
  const float beyond = 1 - std::abs(0.5f * (m[10] * eyeZ + m[14]) / (m[11] * eyeZ + m[15]) + 0.5f);
  unsigned shift = 0;
  while (shift < kMaxShift && beyond > 0 && beyond <= HalfToThe(shift + 1)) ++shift;
  return shift;
}

struct FogTable {
  std::array<uint8_t, kFogTableEntries> entries;
  unsigned shift = 0;
  unsigned narrow = 0;
};

FogTable ComputeFogTable(const FogState& fog, const ProjectionEntry& projection, bool backward) {
  FogTable table;
  table.entries.fill(static_cast<uint8_t>(kNoFog));
  Matrix inverseTranspose;
  if (!MatrixInvertTranspose(inverseTranspose, projection.matrix)) return table;
  const FogCurve valueAt(fog, inverseTranspose);

  // Drop the near half of what is left while it is still clear.
  const bool linear = fog.mode == GL_LINEAR;
  const float stillClear = linear ? kStillClearLinear : kStillClearExponential;
  if (linear) table.shift = LinearStartShift(fog, projection);
  while (table.shift < kMaxShift && valueAt(1 - HalfToThe(table.shift + 1)) >= stillClear) ++table.shift;

  // Then drop the far half while it is all fog.
  const float base = 1 - HalfToThe(table.shift);
  while (table.shift < kMaxShift && table.narrow < kMaxNarrow &&
         valueAt(base + HalfToThe(table.shift + 1)) < kCompleteFog) {
    ++table.shift;
    ++table.narrow;
  }

  const float step = HalfToThe(table.shift) / kFogTableEntries;
  for (unsigned i = 0; i < kFogTableEntries; ++i) {
    const float value = valueAt(base + step * static_cast<float>(i));
    table.entries[backward ? kFogTableEntries - 1 - i : i] = static_cast<uint8_t>(RoundToInt(value));
  }
  return table;
}

bool FillsBackward(const GLContext& ctx) {
  return ctx.viewport.depthNear >= ctx.viewport.depthFar || (ctx.fog.mode == GL_LINEAR && ctx.fog.start >= ctx.fog.end);
}

}  // namespace

bool HwFogTableIsCurrent(const GLContext& ctx) {
  const FogCache& built = ctx.hw.fogCache;
  const FogState& fog = ctx.fog;
  if (built.mode != fog.mode || built.reversed != FillsBackward(ctx)) return false;
  if (built.projectionSerial != ctx.matrices.projection.Top().projectionSerial) return false;
  return fog.mode == GL_LINEAR ? built.start == fog.start && built.end == fog.end : built.density == fog.density;
}

void HwBuildFogTable(GLContext& ctx) {
  // Contexts that share the chip send the table ahead of every drawing.
  if (HwFogTableIsCurrent(ctx)) return;

  const FogState& fog = ctx.fog;
  const ProjectionEntry& projection = ctx.matrices.projection.Top();
  const bool backward = FillsBackward(ctx);
  const FogTable table = ComputeFogTable(fog, projection, backward);

  RegisterShadow& shadow = ctx.hw.shadow;
  const auto words = std::bit_cast<std::array<uint32_t, kFogTableRegCount>>(table.entries);
  for (unsigned i = 0; i < words.size(); ++i) shadow.Store(RegAfter(RegFogTable, i), words[i]);
  shadow.Set(kFogTableShift, table.shift);
  shadow.Set(kFogTableNarrow, table.narrow);
  ctx.hw.fogCache = {fog.mode, fog.density, fog.start, fog.end, projection.projectionSerial, backward};
}

}  // namespace qm
