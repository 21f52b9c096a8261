// The start of every test program.
#include <gtest/gtest.h>

#include "sim/misuse.h"

namespace {

// One fault tends to repeat with every packet, so only the first few complaints of a test are shown.
void FailTest(const std::string& message) {
  constexpr int kMostFailures = 10;
  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  if (test && test->result()->Failed() && test->result()->total_part_count() >= kMostFailures) return;
  ADD_FAILURE() << "machine: " << message;
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  sim::SetMisuseHandler(FailTest);
  return RUN_ALL_TESTS();
}
