// Replays the inputs that the fuzzer starts from.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz/play.h"

// Plays every entry of the corpus folder and fails unless more than half report a draw, so an
// empty folder fails too, as 0 is not above 0.
TEST(CorpusTest, PlaysWithoutAFaultAndMostlyDraws) {
  int played = 0, drew = 0;
  for (const auto& entry : std::filesystem::directory_iterator(QM_CORPUS_FOLDER)) {
    SCOPED_TRACE(entry.path());
    std::ifstream file(entry.path(), std::ios::binary);
    const std::vector<uint8_t> input(std::istreambuf_iterator<char>(file), {});
    ++played;
    drew += fuzz::Play(input);
  }
  EXPECT_GT(2 * drew, played);
}
