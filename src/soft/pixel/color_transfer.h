// The colour transfer of single components, shared by the span steps and the fill colour.
#pragma once

#include "base/rounding.h"
#include "soft/pixel/pixel_state.h"

namespace qm {

// Takes a component in [0, 1] to colour-buffer units, through the channel's colour map with kMapped.
template <bool kMapped>
class ColorTransfer {
 public:
  ColorTransfer(const PixelState& pixel, const Color& maxima) : maxima_(maxima) {
    for (int channel = 0; channel < kChannelCount; ++channel) {
      const PixelMap& map = pixel.Map(GL_PIXEL_MAP_R_TO_R + channel);
      const float unit = kMapped ? 1 : maxima[channel];
      scale_[channel] = pixel.modes.transfer.scale[channel] * unit;
      bias_[channel] = pixel.modes.transfer.bias[channel] * unit;
      entries_[channel] = map.Entries();
      lastEntry_[channel] = map.size - 1;
    }
  }

  float operator()(int channel, float component) const {
    const float value = component * scale_[channel] + bias_[channel];
    if constexpr (!kMapped) return Clamp(value, 0.0f, maxima_[channel]);
    const int32_t last = lastEntry_[channel];
    const int32_t index = Clamp(RoundToInt(Clamp(value, 0.0f, 1.0f) * last), 0, last);
    return entries_[channel][index].color * maxima_[channel];
  }

 private:
  Color maxima_;
  Color scale_;
  Color bias_;
  std::array<const PixelMap::Entry*, kChannelCount> entries_;
  std::array<int32_t, kChannelCount> lastEntry_;
};

// Calls `body` with the transfer that GL_MAP_COLOR selects.
template <class Body>
void WithColorTransfer(const PixelState& pixel, const Color& maxima, Body body) {
  if (pixel.modes.transfer.mapColor)
    body(ColorTransfer<true>(pixel, maxima));
  else
    body(ColorTransfer<false>(pixel, maxima));
}

// The entry that an index selects in a map whose size is a power of two.
inline PixelMap::Entry LookUpIndex(const PixelMap& map, uint32_t index) {
  return map.Entries()[index & (map.size - 1)];
}

}  // namespace qm
