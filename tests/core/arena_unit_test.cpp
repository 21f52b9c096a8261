/*
 * Exercises the arena's packing, growth, reset and failure through an allocator with a countdown,
 * so that memory can run out at a chosen moment.
 */
#include "core/arena.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace qm {
namespace {

int allocationsLeft = -1;  // negative: no limit

void* Allocate(size_t bytes) {
  if (allocationsLeft == 0) return nullptr;
  if (allocationsLeft > 0) --allocationsLeft;
  return calloc(1, bytes);
}

constexpr Allocator kAllocator{Allocate, free};

class ArenaTest : public testing::Test {
 protected:
  void SetUp() override {
    // The counter outlives the fixture, and a test may leave it at 0, which refuses every
    // allocation.
    allocationsLeft = -1;
    ASSERT_TRUE(ArenaCreate(arena, kAllocator));
  }
  void TearDown() override { ArenaDestroy(arena); }

  std::byte* Take(size_t bytes) { return static_cast<std::byte*>(ArenaAlloc(arena, bytes)); }

  Arena arena;
};

TEST_F(ArenaTest, RequestsTakeWholeMultiplesOfEight) {
  std::byte* const start = Take(1);
  // The first byte took 8; requests of 8, 13 and 24 then take 8, 16 and 24, which puts the empty
  // one at 56.
  for (const auto& [bytes, offset] : {std::pair{8, 8}, {13, 16}, {24, 32}, {0, 56}}) {
    EXPECT_EQ(Take(bytes) - start, offset) << bytes;
  }
}

TEST_F(ArenaTest, ARequestThatDoesNotFitStartsABlockOfItsOwnSize) {
  std::byte* const first = Take(16);
  std::byte* const large = Take(300000);
  EXPECT_EQ(arena.current->data.size(), 300000u);
  EXPECT_EQ(arena.current->used, 300000u);
  std::byte* const next = Take(8);
  EXPECT_EQ(arena.current->data.size(), kArenaBlockSize);
  EXPECT_NE(next, large + 300000);
  ArenaReset(arena);
  EXPECT_EQ(Take(16), first);
  EXPECT_EQ(arena.first->next.get(), nullptr);
}

TEST_F(ArenaTest, AFailedBlockLeavesTheArenaAsItWas) {
  Take(kArenaBlockSize - 8);
  allocationsLeft = 0;
  EXPECT_EQ(Take(16), nullptr);
  // Rounded up to a multiple of eight, this size would wrap round to 0.
  EXPECT_EQ(ArenaAlloc(arena, SIZE_MAX - 3), nullptr);
  EXPECT_EQ(arena.current, arena.first.get());
  // The eight bytes left in the block still serve, with no allocation allowed.
  EXPECT_NE(Take(8), nullptr);
}

}  // namespace
}  // namespace qm
