/*
 * Compresses small made-up images into blocks of two 5-6-5 endpoint words and two-bit indices,
 * then checks them against known bytes or an error bound. Encode turns a function of the texel
 * index into a compressed image, and Decode reads one texel of a block back through PaletteOf,
 * which models the chip's rounding. Loss is measured against that model and not with
 * DxtDecodeColorBlock, whose arithmetic differs and has its own test. Random inputs come from
 * fixed seeds, so a failure repeats.
 */
#include "hw/dxt/dxt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

namespace qm {
namespace {

using Bytes = std::vector<uint8_t>;
using Rgb = std::array<int, 3>;

Bytes Encode(int width, int height, const std::function<Rgb(int)>& texelAt) {
  Bytes texels;
  for (int i = 0; i < width * height; ++i) {
    for (int channel : texelAt(i)) texels.push_back(static_cast<uint8_t>(channel));
  }
  Bytes blocks(DxtImageSize(width, height, DxtAlpha::kNone));
  DxtCompressImage({texels.data(), width, height, 3}, DxtAlpha::kNone, blocks.data());
  return blocks;
}

// The colours that the chip makes of two endpoint words; only three unless the first is the greater.
std::vector<Rgb> PaletteOf(int first, int second) {
  // Repeating the top bits at the bottom maps full range to full range: red 31 becomes 248 | 7 =
  // 255, and green 32 becomes 128 | 2 = 130.
  const auto widen = [](int word) {
    const int red = word >> 11, green = word >> 5 & 63, blue = word & 31;
    return Rgb{red << 3 | red >> 2, green << 2 | green >> 4, blue << 3 | blue >> 2};
  };
  std::vector<Rgb> palette{widen(first), widen(second), {}, {}};
  for (int c = 0; c < 3; ++c) {
    const int a = palette[0][c], b = palette[1][c];
    palette[2][c] = first > second ? (2 * a + b + 1) / 3 : (a + b) / 2;
    palette[3][c] = (a + 2 * b + 1) / 3;
  }
  // With the fourth entry gone, at() in Decode throws on index 3 instead of returning a colour
  // that the mode does not have.
  palette.resize(first > second ? 4 : 3);
  return palette;
}

Rgb Decode(const Bytes& block, int texel) {
  // Words are little-endian, and the leftmost texel of a row has the lowest bits: texel 5 is bits
  // 2 and 3 of byte 5.
  return PaletteOf(block[0] | block[1] << 8, block[2] | block[3] << 8).at(block[4 + texel / 4] >> texel % 4 * 2 & 3);
}

double WeightedError(const Rgb& a, const Rgb& b) {
  return std::pow(0.309 * (a[0] - b[0]), 2) + std::pow(0.609 * (a[1] - b[1]), 2) + std::pow(0.082 * (a[2] - b[2]), 2);
}

TEST(DxtTest, KnownBlocks) {
  constexpr Rgb kWhite{255, 255, 255}, kBlack{}, kExact{66, 130, 24};
  EXPECT_EQ(Encode(4, 4, [&](int) { return kWhite; }), (Bytes{0, 0, 0xFF, 0xFF, 0x55, 0x55, 0x55, 0x55}));
  EXPECT_EQ(Encode(4, 4, [&](int) { return kExact; }), (Bytes{0x03, 0x44, 0x04, 0x44, 0, 0, 0, 0}));
  EXPECT_EQ(Encode(4, 4, [&](int i) { return i < 8 ? kBlack : kWhite; }), (Bytes{0xFF, 0xFF, 0, 0, 0x55, 0x55, 0, 0}));
  // The reds 0, 85, 170 and 255 are entries 1, 3, 2 and 0 of the endpoints 0xF800 and 0, which
  // packs to 0x2D from the low bits up.
  EXPECT_EQ(Encode(4, 4, [](int i) { return Rgb{i % 4 * 85, 0, 0}; }), (Bytes{0, 0xF8, 0, 0, 0x2D, 0x2D, 0x2D, 0x2D}));

  // Texels outside the image get index 3.
  EXPECT_EQ(Encode(5, 3, [&](int) { return kExact; }),
            (Bytes{0x03, 0x44, 0x04, 0x44, 0, 0, 0, 0xFF, 0x03, 0x44, 0x04, 0x44, 0xFC, 0xFC, 0xFC, 0xFF}));
}

// Alpha is rounded to four bits: 128 gives 8 and 255 gives 15, hence 0xF8, while 8 gives 0 and 9
// gives 1, hence 0x10. Texels outside the image get alpha 0.
TEST(DxtTest, ExplicitAlphaAndChannelOrder) {
  const Bytes texels{24, 130, 66, 128, 24, 130, 66, 255, 24, 130, 66, 8, 24, 130, 66, 9};
  Bytes block(16);
  DxtCompressImage({texels.data(), 2, 2, 4, DxtChannelOrder::kBgr}, DxtAlpha::kExplicit, block.data());
  EXPECT_EQ(block, (Bytes{0xF8, 0, 0x10, 0, 0, 0, 0, 0, 0x03, 0x44, 0x04, 0x44, 0xF0, 0xF0, 0xFF, 0xFF}));

  // Three channels carry no alpha, so the one texel counts as opaque.
  DxtCompressImage({texels.data(), 1, 1, 3}, DxtAlpha::kExplicit, block.data());
  EXPECT_EQ(block[0], 0x0F);
}

// An entry a third of the way between two endpoints can always do that well; an endpoint alone may be off by four.
TEST(DxtTest, ASolidColourIsNoWorseThanOffByOneInEveryChannel) {
  for (int value = 0; value < 256; ++value) {
    const Rgb color{value, 255 - value, value * 7 % 256};
    const Rgb decoded = Decode(Encode(4, 4, [&](int) { return color; }), 5);
    EXPECT_LE(WeightedError(decoded, color), WeightedError({0, 0, 0}, {1, 1, 1}) + 1e-9) << value;
  }
}

TEST(DxtTest, BlocksMadeOfFourPaletteColoursComeBackExactly) {
  std::mt19937 random(1);
  for (int round = 0; round < 200; ++round) {
    const int a = random() & 0xFFFF, b = random() & 0xFFFF;
    // The greater word goes first to get the four-colour mode, without which at(3) below would
    // throw.
    const std::vector<Rgb> palette = PaletteOf(std::max(a, b), std::min(a, b));
    const Bytes block = Encode(4, 4, [&](int i) { return palette.at(i % 4); });
    for (int i = 0; i < 16; ++i) ASSERT_EQ(Decode(block, i), palette[i % 4]) << std::hex << a << ' ' << b;
  }
}

// The simple encoder takes the two texels that serve best as endpoints.
TEST(DxtTest, BeatsEndpointsTakenFromTheTexels) {
  std::mt19937 random(2);
  for (int spread : {12, 60, 400}) {
    double fitted = 0, simple = 0;
    for (int round = 0; round < 40; ++round) {
      Rgb centre;
      for (int& channel : centre) channel = random() % 256;
      std::array<Rgb, 16> texels;
      for (Rgb& texel : texels) {
        const int shared = static_cast<int>(random() % spread) - spread / 2;
        // The sum is unsigned because random() is; clamping as int lets a sum below zero end at 0.
        for (int c = 0; c < 3; ++c) texel[c] = std::clamp<int>(centre[c] + shared + random() % (spread / 4), 0, 255);
      }
      const Bytes block = Encode(4, 4, [&](int i) { return texels[i]; });
      for (int i = 0; i < 16; ++i) fitted += WeightedError(Decode(block, i), texels[i]);

      const auto pack = [](const Rgb& c) { return c[0] >> 3 << 11 | c[1] >> 2 << 5 | c[2] >> 3; };
      double least = HUGE_VAL;
      // Both orders of a pair are tried, since the order decides between three and four colours.
      for (int pair = 0; pair < 256; ++pair) {
        const std::vector<Rgb> palette = PaletteOf(pack(texels[pair / 16]), pack(texels[pair % 16]));
        double error = 0;
        for (const Rgb& texel : texels) {
          double nearest = HUGE_VAL;
          for (const Rgb& entry : palette) nearest = std::min(nearest, WeightedError(entry, texel));
          error += nearest;
        }
        least = std::min(least, error);
      }
      simple += least;
    }
    // The totals over 40 blocks are compared, so a single block may still do worse.
    EXPECT_LT(fitted, simple) << spread;
  }
}

TEST(DxtTest, TheDecoderShiftsWithoutReplication) {
  const ColorBlock threeColors{0, 0xFFFF, 0}, fourColors{0xFFFF, 0, 0};
  // Halves and thirds are cut off, not rounded: 248 / 2 = 0x7C, 2 * 248 / 3 = 0xA5 and 248 / 3 =
  // 0x52. The fourth entry of the three-colour mode is transparent black.
  EXPECT_EQ(DxtDecodeColorBlock(threeColors), (std::array<uint32_t, 4>{0xFF000000, 0xFFF8FCF8, 0xFF7C7E7C, 0}));
  EXPECT_EQ(DxtDecodeColorBlock(fourColors), (std::array<uint32_t, 4>{0xFFF8FCF8, 0xFF000000, 0xFFA5A8A5, 0xFF525452}));
}

}  // namespace
}  // namespace qm
