/*
 * Checks the byte offsets that a LevelLayout gives to texels and compressed blocks. A table of
 * worked positions pins the layout to fixed numbers, one case for each way a level is folded or
 * split. A sweep over the shapes then checks the rules that hold for all of them: no two cells
 * share a place, and none lies outside the level's bytes.
 */
#include "hw/texture/tiled_layout.h"

#include <gtest/gtest.h>

#include <vector>

namespace qm {
namespace {

TEST(TiledLayout, PlacesTexelsWhereTheChipReadsThem) {
  const struct {
    const char* what;
    LevelLayout layout;
    uint32_t x, y, offset;
  } kCases[] = {
      {"straight, fourth tile", {32, false, 64, 64}, 40, 20, 6528},
      {"folded, third group of rows", {16, false, 16, 64}, 3, 17, 2 * (3 + 8 + 64 * 4)},
      {"folded, second band", {16, false, 16, 64}, 0, 32, 2 * 512},
      {"split, second piece below the first", {16, false, 256, 4}, 64, 1, 2 * (8 + 512)},
      {"split, third piece in the next tile", {16, false, 256, 4}, 128, 0, 2048},
      {"8 bits, split into bands of 16", {8, false, 256, 16}, 133, 9, 2048 + 1 + 4 + 32 + 512},
      {"8-byte blocks, folded", {4, true, 16, 16}, 4, 12, 8 * (1 + 2 * 5)},
      {"16-byte blocks, split", {8, true, 1024, 8}, 512 + 64, 4, 2048 + 512 + 16},
  };
  // Offsets are in bytes, so the factor in front is the size of a texel or a block. A 4 x 4 block
  // at 4 bits takes 8 bytes, which makes the folded block case 8 x 11 = 88.
  for (const auto& c : kCases) EXPECT_EQ(c.layout.Offset(c.x, c.y), c.offset) << c.what;
}

// The packed copy is exactly as large as its texels, and is addressed by a table of rows and one of columns.
TEST(TiledLayout, EveryShapeFillsItsBytesExactlyOnce) {
  for (const auto& [bits, compressed] : {std::pair{4u, true}, {8, true}, {8, false}, {16, false}, {32, false}}) {
    for (uint32_t width = 1; width <= 2048; width *= 2) {
      for (uint32_t height = 1; height <= 2048 && width * height <= 128 * 1024; height *= 2) {
        const LevelLayout layout{bits, compressed, width, height};
        // Compressed levels are stepped block by block, as a cell is then a whole block.
        const uint32_t side = compressed ? 4 : 1, cellBytes = side * side * bits / 8;
        std::vector<bool> taken(layout.Bytes() / cellBytes);
        for (uint32_t y = 0; y < layout.PlacedHeight(); y += side) {
          for (uint32_t x = 0; x < layout.PlacedWidth(); x += side) {
            const uint32_t offset = layout.Offset(x, y), cell = offset / cellBytes;
            // The offset must be the sum of a column part and a row part. The range test has to
            // precede the lookup in taken.
            if (offset != layout.Offset(x, 0) + layout.Offset(0, y) || offset % cellBytes != 0 ||
                cell >= taken.size() || taken[cell]) {
              FAIL() << bits << " bits, " << width << " x " << height << " at " << x << ", " << y;
            }
            taken[cell] = true;
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace qm
