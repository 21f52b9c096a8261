// Between colours in buffer units and the pixels of a colour buffer.
#pragma once

#include <array>
#include <cstdint>

#include "soft/buffer/buffer_state.h"
#include "soft/float4.h"

namespace qm {

// What dithering adds to a channel before it is rounded, by the pixel's row and column modulo 4.
using DitherRowOffsets = std::array<float, 4>;
inline constexpr std::array<DitherRowOffsets, 4> kDitherOffsets = [] {
  std::array<DitherRowOffsets, 4> matrix = {{{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}}};
  for (DitherRowOffsets& row : matrix) {
    for (float& entry : row) entry = (entry - 7.5f) / 16;
  }
  return matrix;
}();
inline constexpr DitherRowOffsets kNoDither{};

inline const DitherRowOffsets& DitherRow(bool dither, int32_t y) { return dither ? kDitherOffsets[y & 3] : kNoDither; }

// A buffer's layout, copied so that a loop can keep it in registers. Only 32-bit pixels hold alpha.
template <class Pixel>
class PixelLayout {
 public:
  explicit PixelLayout(const ColorBuffer& buffer)
      : maxima_(buffer.maxFloat), red_(buffer.red), green_(buffer.green), blue_(buffer.blue), alpha_(buffer.alpha) {}

  Float4 Limit(const Float4& color) const { return Clamp(color, Float4(0.0f), maxima_); }

  Pixel PackHalfUp(const Float4& color, float dither) const {
    return Pack(Truncate(Limit(color) + Float4(dither + 0.5f)));
  }
  Pixel PackToEven(const Float4& color, float dither) const { return Pack(RoundToEven(Limit(color) + Float4(dither))); }

  Float4 Unpack(Pixel pixel) const {
    if constexpr (!kHoldsAlpha) {
      // Scaling the fields down as floats keeps them together, where shifting them would not.
      const auto mask = [](const ColorChannel& channel) { return static_cast<int32_t>(channel.Mask()); };
      const Float4 units(Int4{{1 << red_.shift, 1 << green_.shift, 1 << blue_.shift, 1}});
      const Int4 fields = Int4{{pixel, pixel, pixel, pixel}} & Int4{{mask(red_), mask(green_), mask(blue_), 0}};
      return Float4(fields) * (Float4(1.0f) / units) + Float4(0, 0, 0, maxima_.Alpha());
    }
    const auto field = [pixel](const ColorChannel& channel) {
      return static_cast<int32_t>(uint32_t{pixel} >> channel.shift & channel.maxInt);
    };
    const int32_t alpha = alpha_.maxInt != 0 ? field(alpha_) : static_cast<int32_t>(maxima_.Alpha());
    return Float4(Int4{{field(red_), field(green_), field(blue_), alpha}});
  }

 private:
  static constexpr bool kHoldsAlpha = sizeof(Pixel) == 4;

  Pixel Pack(const Int4& channels) const {
    const auto field = [&](int lane) { return static_cast<uint32_t>(channels[lane]); };
    const uint32_t rgb = field(0) << red_.shift | field(1) << green_.shift | field(2) << blue_.shift;
    return static_cast<Pixel>(kHoldsAlpha ? rgb | (field(3) & alpha_.maxInt) << alpha_.shift : rgb);
  }

  Float4 maxima_;
  ColorChannel red_, green_, blue_, alpha_;
};

// Whether the buffer has 16-bit pixels that a store simply overwrites.
bool ColorBufIsPlain16(const GLContext& ctx, const ColorBuffer& buffer);

// Chooses the fetches and stores for the pixel size and the state.
void ColorBufPickStores(const GLContext& ctx, ColorBuffer& buffer);

// Stores one colour over a rectangle, with dithering and under the write masks, but without blending.
void ColorBufClearByPixel(const GLContext& ctx, const ColorBuffer& buffer, const Rect& rect, const Color& color);

}  // namespace qm
