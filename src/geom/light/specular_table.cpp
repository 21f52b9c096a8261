/*
 * Shares tables of powers among users of the same exponent through a cache in the context, kept
 * sorted by exponent. A lookup searches the array by bisection, and on a miss makes room, builds a
 * curve and inserts it in order. The cache holds one reference to each of its tables and each user
 * holds another, so a count of 1 marks a table that can be evicted. A table owns itself and goes
 * with its last reference, which may be dropped after the cache has been emptied.
 */
#include "geom/light/specular_table.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/command.h"
#include "core/memory.h"

namespace qm {
namespace {

constexpr double kSmallestPower = 0.0007;
constexpr uint32_t kCacheLimit = 32;  // Only tables in use take the cache beyond this.
constexpr uint32_t kCacheGrowth = 6;

// Stands for a missing table: `At` gives 1 for any x from 0 up and 0 for a negative x.
constexpr PowerCurve kFlatCurve = [] {
  PowerCurve curve{.exponent = 0, .base = 0, .scale = PowerCurve::kSize - 1, .values = {}};
  curve.values.fill(1);
  return curve;
}();

// Spreads the entries over the stretch where the power exceeds kSmallestPower, rather than from 0.
// For the exponent 128 the base is about 0.945, so all 256 entries cover 0.945 to 1. The exponent
// 0 takes base 0, and since pow(0, 0) is 1 its entries are all 1, as in kFlatCurve.
void BuildCurve(PowerCurve& curve, float exponent) {
  const double base = exponent == 0 ? 0 : std::pow(kSmallestPower, 1.0 / exponent);
  const double scale = (PowerCurve::kSize - 1) / (1 - base);
  curve.exponent = exponent;
  curve.base = static_cast<float>(base);
  curve.scale = static_cast<float>(scale);
  for (int i = 0; i < PowerCurve::kSize; ++i)
    curve.values[i] = static_cast<float>(std::pow(base + i / scale, double{exponent}));
}

SpecTable** Begin(SpecCache& cache) { return cache.tables.data(); }
SpecTable** End(SpecCache& cache) { return Begin(cache) + cache.count; }

// The first table whose exponent is not below the given one. This may be the end, so callers must
// check before reading it.
SpecTable** PlaceOf(SpecCache& cache, float exponent) {
  return std::partition_point(Begin(cache), End(cache),
                              [=](const SpecTable* table) { return table->curve.exponent < exponent; });
}

// Closes the gap by moving the later tables down, which keeps the order that PlaceOf searches by.
// Nothing happens when all tables are in use.
void EvictUnusedTable(GLContext& ctx, SpecCache& cache) {
  SpecTable** unused = std::find_if(Begin(cache), End(cache), [](const SpecTable* t) { return t->references == 1; });
  if (unused == End(cache)) return;
  LightSpecTableRelease(ctx, *unused);
  std::copy(unused + 1, End(cache), unused);
  --cache.count;
}

// Below the limit the array grows by six entries at a time. At the limit an unused table goes
// first, and the array grows further only if none was found and no entry is spare. On failure the
// cache is unchanged.
[[nodiscard]] bool MakeRoom(GLContext& ctx, SpecCache& cache) {
  if (cache.count >= kCacheLimit) EvictUnusedTable(ctx, cache);
  if (cache.count < cache.tables.size()) return true;
  auto tables = AllocateArray<SpecTable*>(ctx, cache.count + kCacheGrowth);
  if (!tables) return false;
  std::copy(Begin(cache), End(cache), tables.data());
  cache.tables = std::move(tables);
  return true;
}

}  // namespace

const PowerCurve& CurveOf(const SpecTable* table) { return table ? table->curve : kFlatCurve; }

SpecTable* LightSpecTableFind(GLContext& ctx, float exponent) {
  SpecCache& cache = ctx.lights.specCache;
  if (SpecTable** place = PlaceOf(cache, exponent); place != End(cache) && (*place)->curve.exponent == exponent) {
    ++(*place)->references;
    return *place;
  }

  Owned<SpecTable> owner = MakeRoom(ctx, cache) ? Allocate<SpecTable>(ctx) : Owned<SpecTable>();
  SpecTable* table = owner.get();
  if (!table) return Refuse(GL_OUT_OF_MEMORY, nullptr);
  // The table now holds its own handle, so it outlives this function and needs no other owner.
  table->self = std::move(owner);
  table->references = 2;  // The cache's and the caller's.
  BuildCurve(table->curve, exponent);

  // Searched again, because MakeRoom may have moved the tables to another array or closed a gap.
  SpecTable** place = PlaceOf(cache, exponent);
  std::copy_backward(place, End(cache), End(cache) + 1);
  *place = table;
  ++cache.count;
  return table;
}

void LightSpecTableRelease(GLContext&, SpecTable* table) {
  if (!table || --table->references != 0) return;
  // Moved out of the table first, so that the table is destroyed from a local handle and not
  // through its own member.
  const Owned<SpecTable> last = std::move(table->self);
}

void LightSpecTableAssign(GLContext& ctx, SpecTable*& held, float exponent) {
  // A null `held` counts as exponent 0, so asking for 0 then needs no table.
  if (CurveOf(held).exponent == exponent) return;
  // The new table is obtained before the old one is released, so a failure leaves `held` with a
  // valid reference.
  if (SpecTable* table = LightSpecTableFind(ctx, exponent)) LightSpecTableRelease(ctx, std::exchange(held, table));
}

void LightSpecCacheFree(GLContext& ctx) {
  SpecCache& cache = ctx.lights.specCache;
  std::for_each(Begin(cache), End(cache), [&](SpecTable* table) { LightSpecTableRelease(ctx, table); });
  cache = {};
}

}  // namespace qm
