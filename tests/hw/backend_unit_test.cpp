// The parts of the backend that no GL command reaches on every processor and display, on a context made by hand.
#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <vector>

#include "core/context.h"
#include "hw/depth_setup.h"
#include "hw/emit.h"

namespace qm {
namespace {

using Words = std::vector<uint32_t>;

// An index is read as flags: the low two bits count the texture coordinate sets, 4 takes the
// constant colour, 8 adds the specular word and 16 reads coordinates two floats apart instead of
// four. Both tables must write the same words for an index.
TEST(EmitterTableTest, EveryEntryOfBothTablesCopiesItsFields) {
  // Each word of the batch holds its own index.
  constexpr uint32_t kPositions = 0, kColors = 100, kSpeculars = 200, kTexCoords[] = {300, 400}, kConstant = 999;
  // The highest word expected is 445, the second coordinate of vertex 11 in set 1. The fields
  // start 100 words apart, so a wrong word tells which field and vertex it came from.
  Words batch(500), commands(2048);
  std::iota(batch.begin(), batch.end(), 0);
  const auto ctx = std::make_unique<GLContext>();
  ctx->batch.windowCoords = reinterpret_cast<Vec4*>(&batch[kPositions]);
  ctx->batch.frontColors = &batch[kColors];
  ctx->batch.frontSpecular = &batch[kSpeculars];
  ctx->batch.constantColor = kConstant;
  for (unsigned set : {0, 1}) ctx->batch.texCoordOut[set] = reinterpret_cast<float*>(&batch[kTexCoords[set]]);

  const auto expected = [&](unsigned index, const Words& vertices) {
    constexpr uint32_t kSkipBits[] = {0xF8, 0xC8, 0x08};
    // Index 9 gives 0x820300C0, as 0xC8 loses bit 3 when the specular word is present.
    Words words{0x82030000 | (kSkipBits[index & 3] ^ (index & 8))};
    for (uint32_t v : vertices) {
      words.insert(words.end(), {4 * v, 4 * v + 1, 4 * v + 2, 4 * v + 3, index & 4 ? kConstant : kColors + v});
      if (index & 8) words.push_back(kSpeculars + v);
      for (unsigned set = 0; set < (index & 3); ++set) {
        const uint32_t s = kTexCoords[set] + v * (index & 16 ? 2 : 4);
        words.insert(words.end(), {s, s + 1});
      }
    }
    return words;
  };
  const auto written = [&](auto emitter, auto vertices) {
    // Rewinds the stream, so that the words up to the write pointer are those of this call alone.
    ctx->device.commands = {commands.data(), commands.data(), commands.data() + commands.size()};
    emitter(*ctx, Primitive::kStrip, vertices, 3);
    return Words(commands.data(), ctx->device.commands.write);
  };

  // Out of order, so that an emitter that merely counts up from the first index fails.
  const Words indices{7, 2, 11};
  for (const DmaEmitterTable* table : {&kDmaEmitters, &kDmaEmittersMmx}) {
    for (unsigned index = 0; index < DmaEmitterTable::kSize; ++index) {
      if ((index & 3) == 3) continue;
      EXPECT_EQ(written(table->range[index], 5u), expected(index, {5, 6, 7})) << index;
      EXPECT_EQ(written(table->indexed[index], indices.data()), expected(index, indices)) << index;
    }
  }
}

TEST(DepthSetupTest, The24BitLayoutNeedsBothCapabilitiesAndNoStencil) {
  const Capabilities both = Capability::kFlipMode | Capability::kDepth24;
  // Only the first case meets all conditions: its mask loses the lowest bit and its offset unit
  // doubles from 65536 to 131072.
  const struct {
    int depthBits, stencilBits;
    Capabilities capabilities;
    uint32_t mask, reg;
    float offsetUnit;
  } cases[] = {
      {32, 0, both, 0xFFFFFE, 0x01000000, 131072},
      {32, 8, both, 0xFFFFFF, 0, 65536},
      {32, 0, Capability::kDepth24, 0xFFFFFF, 0, 65536},
      {16, 0, both, 0xFFFF, 0, 65536},
      {24, 0, both, 0, 0, 0},
  };
  for (const auto& [depthBits, stencilBits, capabilities, mask, reg, offsetUnit] : cases) {
    // A fresh context for each case keeps a value left by the last one from passing.
    const auto ctx = std::make_unique<GLContext>();
    ctx->visual.depthBits = depthBits;
    ctx->visual.stencilBits = stencilBits;
    ctx->capabilities = capabilities;
    DepthBufInitHw(*ctx);
    EXPECT_EQ(ctx->buffers.depth.depthMask, mask);
    EXPECT_EQ(ctx->buffers.depth.offsetUnitScale, offsetUnit);
    EXPECT_EQ(ctx->hw.shadow.Get(RegDepthStencil), reg);
  }
}

}  // namespace
}  // namespace qm
