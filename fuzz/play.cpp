/*
 * Plays the input as a row of steps: the first boots the application, and each turn of the loop
 * takes one more, whose bytes choose a command or an action and then answer its choices. An action
 * may call PlaySteps in turn, and as both loops read the same app.input, a step taken inside is
 * gone for the loop outside. Bytes at the end that don't fill a step are left unread.
 */
#include "fuzz/play.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <variant>

#include "fuzz/action.h"
#include "fuzz/call.h"

namespace fuzz {
namespace {

using Choice = std::variant<Slot, const Action*>;

// The scenes cover the many forms of the vertex commands. What shapes or updates an image gets more turns.
int WeightOf(const Command& command) {
  // The first match decides, so the order of these tests counts: glTexSubImage2D also fits
  // `*Image[12]D*` further down, but gets 20 here.
  if (Matches("glEnable", command.name)) return 70;
  if (Matches("glDisable gl*Pixels glTexSubImage2D glPixelStorei glPixelTransferf", command.name)) return 20;
  if (Matches("*Image[12]D* glGetTexImage *TableEXT glPixel* glClear glBindTexture glActiveTextureARB glCallList* "
              "glPolygonMode glShadeModel glLineWidth glPointSize glPointParameterfvEXT glDrawBuffer glColorMask "
              "glViewport glScissor glDeleteTextures glDrawElements",
              command.name)) {
    return 7;
  }
  return Matches("*[1-4]* glIndex* glRect* glBegin glNewList", command.name) ? 1 : 2;
}

// Each as many times as its weight says.
std::vector<Choice> AllChoices() {
  std::vector<Choice> choices;
  for (const auto& actions : {Scenes(), Events()}) {
    // The pointer must outlive this loop, as the choices are kept for the whole run; it points
    // into the table behind the span.
    for (const Action& action : actions) choices.insert(choices.end(), action.weight, &action);
  }
  for (size_t slot = 0; slot < Commands().size(); ++slot)
    choices.insert(choices.end(), WeightOf(Commands()[slot]), static_cast<Slot>(slot));
  return choices;
}

Step NextStep(Application& app) {
  // Needs a full step in app.input; both callers check the size first.
  const Step step(app.input.first<kStepBytes>());
  app.input = app.input.subspan(kStepBytes);
  return step;
}

}  // namespace

void PlaySteps(Application& app, int count) {
  static const std::vector<Choice> choices = AllChoices();
  for (; count > 0 && app.input.size() >= kStepBytes; --count) {
    Step step = NextStep(app);
    const Choice choice = step.Pick(choices);
    if (const Slot* slot = std::get_if<Slot>(&choice)) {
      Issue(app, step, *slot);
    } else {
      const Action& action = *std::get<const Action*>(choice);
      if (app.tracing) std::fprintf(stderr, "// %s\n", action.name);
      action.play(app, step);
    }
  }
}

bool Play(std::span<const uint8_t> input) {
  if (input.size() < kStepBytes) return false;
  Application app{.input = input, .tracing = std::getenv("QM_FUZZ_TRACE") != nullptr};
  Step first = NextStep(app);
  Boot(app, first);
  PlaySteps(app, INT_MAX);

  for (const Canvas& canvas : app.canvases) {
    if (canvas.window) SwapBuffers(canvas.dc);
  }
  return std::ranges::any_of(app.machine->Screen().pixels, [](uint32_t pixel) { return pixel != 0; });
}

}  // namespace fuzz
