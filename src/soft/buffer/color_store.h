// Between colours in buffer units and the pixels of a colour buffer.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

#include "soft/buffer/buffer_state.h"
#include "soft/float4.h"

namespace qm {

// What dithering adds to a channel before it is rounded, by the pixel's row and column modulo 4.
using DitherRowOffsets = std::array<float, 4>;
inline constexpr std::array<DitherRowOffsets, 4> kDitherMatrix = {
    {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}}};
inline constexpr std::array<DitherRowOffsets, 4> kDitherOffsets = [] {
  auto matrix = kDitherMatrix;
  for (DitherRowOffsets& row : matrix) {
    for (float& entry : row) entry = (entry - 7.5f) / 16;
  }
  return matrix;
}();
inline constexpr DitherRowOffsets kNoDither{};

inline const DitherRowOffsets& DitherRow(bool dither, int32_t y) { return dither ? kDitherOffsets[y & 3] : kNoDither; }

// Where a channel goes that lies halfway between two levels.
enum class Halves { kUp, kToEven };

// A buffer's layout, copied so that a loop can keep it in registers. Only 32-bit pixels hold alpha.
template <class Pixel>
class PixelLayout {
 public:
  explicit PixelLayout(const ColorBuffer& buffer)
      : maxima_(buffer.maxFloat), red_(buffer.red), green_(buffer.green), blue_(buffer.blue), alpha_(buffer.alpha) {}

  Float4 Limit(const Float4& color) const { return Clamp(color, Float4(0.0f), maxima_); }

  template <Halves kHalves>
  Pixel Pack(const Float4& color, float dither) const {
    const Int4 levels = Round<kHalves>(Limit(color), Float4(dither));
    return static_cast<Pixel>(Join([&](int lane) { return static_cast<uint32_t>(levels[lane]); }, alpha_.maxInt));
  }

  // The same for a run that starts in column x. Four pixels, one period of the dither, are packed side by side.
  template <Halves kHalves>
  QM_INLINE void PackRun(Pixel* pixels, const Float4* colors, int32_t count, const DitherRowOffsets& offsets,
                         int32_t x) const {
    typedef Pixel FourPixels __attribute__((vector_size(4 * sizeof(Pixel))));
    const Float4 dither(offsets[x & 3], offsets[(x + 1) & 3], offsets[(x + 2) & 3], offsets[(x + 3) & 3]);
    const auto alphaMask = static_cast<int32_t>(alpha_.maxInt);
    for (; count >= 4; count -= 4, pixels += 4, colors += 4) {
      const std::array<Float4, 4> channels = Transposed(colors);
      const auto levels = [&](int lane) {
        return Round<kHalves>(Clamp(channels[lane], Float4(0.0f), Float4(maxima_[lane])), dither);
      };
      const auto packed = __builtin_convertvector(Join(levels, Int4{Int4::Lanes{} + alphaMask}).lanes, FourPixels);
      std::memcpy(pixels, &packed, sizeof packed);
    }
    for (int32_t i = 0; i < count; ++i) pixels[i] = Pack<kHalves>(colors[i], offsets[(x + i) & 3]);
  }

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

  template <Halves kHalves>
  static Int4 Round(const Float4& limited, const Float4& dither) {
    return kHalves == Halves::kUp ? Truncate(limited + (dither + Float4(0.5f))) : RoundToEven(limited + dither);
  }

  // Puts the channels, level(0) to level(3), in their places: those of one pixel, or of four.
  template <class Level, class Word>
  QM_INLINE Word Join(const Level& level, const Word& alphaMask) const {
    const Word rgb = level(0) << red_.shift | level(1) << green_.shift | level(2) << blue_.shift;
    return kHoldsAlpha ? rgb | (level(3) & alphaMask) << alpha_.shift : rgb;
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
