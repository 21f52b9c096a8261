// What one step can stand for, besides a single call.
#pragma once

#include <span>

#include "fuzz/application.h"

namespace fuzz {

struct Action {
  const char* name;
  int weight;  // how often it is chosen, against 1 for a plain command
  void (*play)(Application& app, Step& step);
};

// Runs of calls that belong together, which chance would hardly put in a row.
std::span<const Action> Scenes();

// What happens to windows, contexts and the machine.
std::span<const Action> Events();

// Starts the machine, with one canvas and a context that is current on it.
void Boot(Application& app, Step& step);

// Plays up to that many steps of the input.
void PlaySteps(Application& app, int count);

}  // namespace fuzz
