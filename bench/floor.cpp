// The unit that the limits are given in: the least that a vertex can cost on this host, with no driver around it.
#include <benchmark/benchmark.h>
#include <xmmintrin.h>

#include <array>
#include <cstdint>

namespace bench {
namespace {

constexpr int kBatch = 252;

struct Projected {
  __m128 clip, window;
};
static_assert(sizeof(Projected) == 32);

struct Batch {
  __m128 columns[4];
  __m128 viewportScale, viewportOffset;
  __m128 positions[kBatch];
  std::array<Projected, kBatch> projected;
};

template <int kLane>
__m128 Spread(__m128 v) {
  return _mm_shuffle_ps(v, v, _MM_SHUFFLE(kLane, kLane, kLane, kLane));
}

// Returns the OR of the clip bits: x, y and z above w in bits 0 to 2, and below -w in bits 4 to 6.
unsigned Project(Batch& batch) {
  const auto [x, y, z, w] = batch.columns;
  const __m128 scale = batch.viewportScale, offset = batch.viewportOffset;
  unsigned codes = 0;
  // A slack unit would flatter the driver. Unrolled, the loop is a little faster, and steadier on a busy host.
#pragma GCC unroll 4
  for (int i = 0; i < kBatch; ++i) {
    const __m128 p = batch.positions[i];
    const __m128 clip = x * Spread<0>(p) + y * Spread<1>(p) + z * Spread<2>(p) + w * Spread<3>(p);
    const __m128 clipW = Spread<3>(clip);
    codes |= _mm_movemask_ps(_mm_cmpgt_ps(clip, clipW)) | _mm_movemask_ps(_mm_cmplt_ps(clip, -clipW)) << 4;
    batch.projected[i] = {clip, clip / clipW * scale + offset};
  }
  return codes;
}

void Floor(benchmark::State& state) {
  Batch batch{.columns = {{2, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, -1, -1}, {0, 0, -1, 0}},
              .viewportScale = {320, 240, 0.5f, 1},
              .viewportOffset = {320, 240, 0.5f, 0}};
  for (int i = 0; i < kBatch; ++i) batch.positions[i] = _mm_setr_ps(static_cast<float>(i) / 64, 1, -4, 1);

  unsigned codes = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(batch);
    codes = Project(batch);
    benchmark::DoNotOptimize(codes);
  }
  state.SetItemsProcessed(state.iterations() * kBatch);

  // Vertex 64 is (1, 1, -4), and those after 128 lie to the right of the volume.
  const __m128 window = batch.projected[64].window;
  if (codes != 1 || window[0] != 480 || window[1] != 360) state.SkipWithError("the work did not happen");
}
BENCHMARK(Floor);

}  // namespace
}  // namespace bench
