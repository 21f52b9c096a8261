// The chip model on its own, fed with literal words.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <vector>

#include "sim/chip/chip.h"
#include "sim/chip/packet_decoder.h"
#include "sim/chip/texture_tiling.h"

namespace {

using Words = std::vector<uint32_t>;

// One 32-bit surface of 2 x 2 tiles, and one block.
class ChipModelTest : public testing::Test, sim::ChipBus {
 protected:
  static constexpr uint32_t kSurface = 0x4000, kBlock = 0x10000;
  static constexpr int kWidth = 64, kHeight = 32;

  // Colour writes with blending (one, one), no culling, and a scissor around the surface.
  void SetUp() override { Run({0x9601001E, 0x04000011, 0x96030034, 0x80000802, 0, 0x0401F03F}); }

  // Returns the complaints.
  std::string Run(const Words& words) {
    // Cleared first, so that each call returns only what its own words caused, while the chip
    // object lives on from one call to the next.
    misuse_.clear();
    chip_.Execute(words);
    return misuse_;
  }

  // Of vertices with only x, y and a colour of 1.
  static Words Draw(uint32_t header, std::initializer_list<std::array<float, 2>> points) {
    Words words{header | static_cast<uint32_t>(points.size()) << 16 | 0xFB};
    for (const auto& [x, y] : points)
      words.insert(words.end(), {std::bit_cast<uint32_t>(x), std::bit_cast<uint32_t>(y), 1});
    return words;
  }

  uint32_t At(int x, int y) const { return pixels_[y * kWidth + x]; }
  int Count(uint32_t value) const { return static_cast<int>(std::ranges::count(pixels_, value)); }

  std::vector<uint16_t> block_ = std::vector<uint16_t>(1024);

 private:
  std::optional<sim::ChipSurface> FindSurface(uint32_t offset) override {
    // The subtraction is unsigned, so an offset below the surface wraps to a huge value and one
    // comparison checks both ends. The surface takes 0x4000 up to 0x5FFF.
    if (offset - kSurface >= pixels_.size() * 4) return std::nullopt;
    return sim::ChipSurface{kSurface, kWidth * 4, kHeight, reinterpret_cast<std::byte*>(pixels_.data()), kWidth * 4};
  }

  std::span<std::byte> FindBlock(sim::ChipHeap heap, uint32_t address) override {
    const std::span<std::byte> bytes = std::as_writable_bytes(std::span(block_));
    if (heap != sim::ChipHeap::kFirst || address - kBlock >= bytes.size()) return {};
    // The span runs to the end of the block, so its size tells how many bytes are left: 2 of the
    // 2048 at an offset of 2046.
    return bytes.subspan(address - kBlock);
  }

  void ReportMisuse(const std::string& message) override { misuse_ += message; }

  Words pixels_ = Words(kWidth * kHeight);
  std::string misuse_;
  // Declared last, so that the storage it reaches through the bus is built before it and destroyed
  // after it.
  sim::Chip chip_{*this};
};

// The square covers columns 3 to 6 and rows 2 to 5. Colours add up, so a pixel hit by both
// triangles would hold 2 and drop out of the count.
TEST_F(ChipModelTest, TopAndRightEdgesOwnTheirPixels) {
  EXPECT_EQ(Run(Draw(0x84000000, {{2, 2}, {6, 2}, {6, 6}, {2, 6}})), "");
  EXPECT_EQ(Count(1), 16);
  EXPECT_EQ(At(6, 2), 1u);
  EXPECT_EQ(At(3, 5), 1u);
}

TEST_F(ChipModelTest, TheContinuationBitDependsOnWhatCameBefore) {
  // After a draw packet it joins that one, even in another submission.
  Run(Draw(0x82000000, {{0, 0}, {0, 4}, {4, 0}}));
  Run(Draw(0x83000000, {{4, 4}}));
  EXPECT_EQ(Count(1), 16);

  // After a wait it joins the next ones, up to the first without the bit.
  Run({0xC0010000});
  Run(Draw(0x83000000, {{10, 0}, {10, 4}}));
  Run(Draw(0x83000000, {{14, 0}}));
  Run(Draw(0x82000000, {{14, 4}}));
  // Neither this packet nor the one before has the bit, so this vertex starts a strip of its own
  // and draws nothing; were it joined, the count would change.
  Run(Draw(0x82000000, {{30, 30}}));
  EXPECT_EQ(Count(1), 32);
}

TEST_F(ChipModelTest, FillsAndTransfersLandWhereTheyAreAddressed) {
  // A tile of 32 x 16 pixels takes 2048 bytes, so the fourth starts at (32, 16), and the pixel
  // checked lies 1 across and 2 down from there. Only the bits in 0xFF00 arrive, which leaves
  // 0x3400 of 0x123456.
  EXPECT_EQ(Run({0x960100D7, 0xFF00, 0x4BCC8C00, kSurface + 3 * 2048, 0x11200040, 0x123456, 0x00020001, 0x00030002}),
            "");
  EXPECT_EQ(Count(0x3400), 6);
  EXPECT_EQ(At(33, 18), 0x3400u);

  // Rows of three 16-bit texels are padded to whole words, so 3 and 6 each have a word to
  // themselves. The image starts at (7, 7) and straddles four 8 x 8 blocks: index 63 is the last
  // texel of the first. The second image starts 4 bytes, or two texels, into the block.
  EXPECT_EQ(Run({0x4BCC0C40, kBlock, 0x11100040, 0x00070007, 0x00020003, 0x00020001, 3, 0x00050004, 6, 0x4BCC0C40,
                 kBlock + 4, 0x10100002, 0, 0x00010002, 0x00080007}),
            "");
  const std::pair<int, int> texels[] = {{63, 1}, {120, 2}, {121, 3}, {519, 4}, {576, 5}, {577, 6}, {2, 7}, {3, 8}};
  for (const auto& [index, value] : texels) EXPECT_EQ(block_[index], value) << index;
}

TEST_F(ChipModelTest, MisuseIsNamed) {
  const Words triangle = Draw(0x80000000, {{0, 0}, {90, 0}, {0, 9}});
  const struct {
    Words words;
    const char* complaint;
  } cases[] = {
      {{0x12345678}, "no packet starts"},
      {{0x96020035, 0}, "needs 3 words"},
      {{0x96010010, 0}, "no register 0x00000010"},
      {{0x80FD00FB}, "253 vertices"},
      {{0x800100F9}, "skip bits"},
      {{0x5CCC0C00, 0, 0x11100080, 0, 0x000AFFE6, 0}, "fixed words"},
      {{0x4BCC0C40, kBlock + 2046, 0x10100002, 0, 0x00010002, 0}, "its block has 2"},
      {{0x4BCC8C00, kSurface, 0x11200040, 0, 0x001F0000, 0x00020001}, "outside the fill surface"},
      {{0x96010034, 0x80002002}, "no tile of a live surface"},
      {{0x96010034, 0x80000803}, "pitch is 384"},
      {{0x96010036, 0x0401F04F}, "outside the colour surface"},
      {{0x96010022, 0x2, 0x96010027, 0x02000300}, "no live block"},
      {{0x96010022, kBlock | 2, 0x96010027, 0x02000100}, "no texel format 1"},
      {{0x96010022, (kBlock + 2044) | 2, 0x96010027, 0x02000300}, "of a block of 4"},
  };
  for (const auto& [words, complaint] : cases) {
    // Restores the registers that the case before has changed.
    SetUp();
    std::string said = Run(words);
    // Some bad values are noticed only when a draw uses them, so the complaints about the triangle
    // count as well.
    said += Run(triangle);
    EXPECT_NE(said.find(complaint), std::string::npos) << complaint << " is not in: " << said;
  }
}

TEST(ChipTilingTest, TexelsLieWhereTheLayoutPutsThem) {
  // Offsets are in bytes. In the second case the 16-bit level is two 8 x 8 blocks wide, and texel
  // (1, 9) has 128 texels in the row of blocks above it, 8 in the row above within its block and 1
  // to its left: 137 texels, or 274 bytes.
  const struct {
    sim::TiledLevel level;
    uint32_t column, row, offset;
  } cases[] = {
      {{{32, false}, 64, 64}, 40, 20, 6528},         {{{16, false}, 16, 64}, 1, 9, 2 * (1 + 8 + 128)},
      {{{16, false}, 16, 64}, 0, 32, 1024},          {{{16, false}, 256, 4}, 64, 0, 1024},
      {{{16, false}, 256, 4}, 128, 1, 2048 + 16},    {{{8, false}, 128, 16}, 69, 2, 1024 + 32 + 8 + 1},
      {{{4, true}, 16, 16}, 7, 13, 8 * (1 + 2 * 5)}, {{{8, true}, 128, 8}, 64, 4, 512 + 16},
      {{{32, false}, 1, 1}, 0, 0, 4 * (4 + 32)},     {{{4, true}, 2, 1}, 1, 0, 16},
  };
  for (const auto& [level, column, row, offset] : cases) {
    EXPECT_EQ(level.Offset(column, row), offset)
        << level.kind.bits << " bits, " << level.width << " x " << level.height;
  }
}

TEST(ChipDumpTest, ShowsPacketsReadably) {
  // The vertex has no z and w, which show as 0 and 1. The last word must be reported rather than
  // end the dump quietly.
  EXPECT_EQ(sim::DumpStream(Words{0xC0010000, 0x96010039, 0xFF, 0x830100FB, 0x3FC00000, 0, 7, 5}),
            "0xc0010000 wait\n"
            "0x96010039 write registers\n"
            "    39 = 0x000000ff EnvColor\n"
            "0x830100fb draw strip, 1 vertices, continuation bit\n"
            "    (1.5, 0, 0, 1) colour 0x00000007\n"
            "0x00000005 malformed: no packet starts with this word\n");
}

}  // namespace
