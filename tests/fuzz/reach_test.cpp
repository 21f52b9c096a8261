// Bytes can make the fuzzer call any of the commands: none has a rule that always finds it too much work.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>

#include "fuzz/action.h"
#include "fuzz/call.h"

TEST(ReachTest, EveryCommandCanBeCalled) {
  constexpr int kTries = 64;  // of other bytes for each command
  std::mt19937 random(1);
  const auto anyBytes = [&] {
    std::array<uint8_t, fuzz::kStepBytes> bytes;
    for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random());
    return bytes;
  };
  fuzz::Application app;
  constexpr std::array<uint8_t, fuzz::kStepBytes> kPlainStart{};
  fuzz::Step start(kPlainStart);
  fuzz::Boot(app, start);

  std::string missed;
  for (size_t slot = 0; slot < fuzz::Commands().size(); ++slot) {
    const int before = app.issued;
    for (int attempt = 0; attempt < kTries && app.issued == before; ++attempt) {
      app.budget = {};
      const auto bytes = anyBytes();
      fuzz::Step step(bytes);
      fuzz::Issue(app, step, static_cast<fuzz::Slot>(slot));
    }
    if (app.issued == before) missed += " " + std::string(fuzz::Commands()[slot].name);
  }
  EXPECT_EQ(missed, "") << "never called";
}
