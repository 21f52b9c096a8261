// The loops over a span's live pixels that the steps of both chains share. `kMasked` says whether the mask is in use.
#pragma once

#include <cstdint>

#include "soft/buffer/pixel_mask.h"
#include "soft/raster/span_state.h"

namespace qm {

template <bool kMasked>
uint32_t LivePixels(const SwSpanState& span, int32_t first) {
  const uint32_t present = FirstPixels(span.length - first);
  return kMasked ? span.mask[first / kPixelsPerMaskWord] & present : present;
}

// Calls visit(first, live) for each mask word, with the index of its first pixel and the bits of its live ones.
template <bool kMasked, class Visit>
void ForEachWord(const SwSpanState& span, Visit visit) {
  for (int32_t first = 0; first < span.length; first += kPixelsPerMaskWord) {
    visit(first, LivePixels<kMasked>(span, first));
  }
}

// Calls visit(index) for each live pixel.
template <bool kMasked, class Visit>
void ForEachLivePixel(const SwSpanState& span, Visit visit) {
  ForEachWord<kMasked>(
      span, [&](int32_t first, uint32_t live) { ForEachPixel(live, [&](int32_t index) { visit(first + index); }); });
}

// Calls visit(first, count) for each run of live pixels, which may go on over several mask words.
template <class Visit>
void ForEachLiveRun(const SwSpanState& span, Visit visit) {
  int32_t start = 0, end = 0;
  ForEachWord<true>(span, [&](int32_t first, uint32_t live) {
    ForEachRun(live, [&](int32_t at, int32_t count) {
      if (first + at > end) {
        if (end > start) visit(start, end - start);
        start = first + at;
      }
      end = first + at + count;
    });
  });
  if (end > start) visit(start, end - start);
}

// The body of a step that rejects pixels: test(first, live) gives the survivors of a word. Returns what the step must.
template <bool kMasked, class Test>
bool TestWords(SwSpanState& span, Test test) {
  uint32_t survivors = 0, losses = 0;
  ForEachWord<kMasked>(span, [&](int32_t first, uint32_t live) {
    const uint32_t passed = test(first, live);
    span.mask[first / kPixelsPerMaskWord] = passed;
    survivors |= passed;
    losses |= passed ^ live;
  });
  span.rejected = survivors == 0;
  return kMasked ? span.rejected : losses != 0;
}

// The same, with test(index) deciding each live pixel.
template <bool kMasked, class Test>
bool TestPixels(SwSpanState& span, Test test) {
  return TestWords<kMasked>(span, [&](int32_t first, uint32_t live) {
    return KeepPixels(live, [&](int32_t index) { return test(first + index); });
  });
}

}  // namespace qm
