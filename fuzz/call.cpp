/*
 * Makes one call of a command out of the steps of the input. Issue chooses the arguments in order,
 * by the rules that RecipeOf found for each parameter, adds up the work and, if Afford agrees,
 * invokes the command. It then reads the pixel store and the open list back into the context's
 * copy if the command can have changed them, since later image buffers are sized by that copy.
 * Buffers still owned by the Call are freed when Issue returns.
 */
#include "fuzz/call.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "fuzz/buffers.h"
#include "fuzz/numbers.h"
#include "fuzz/work.h"

namespace fuzz {
namespace {

// The rules of one command.
struct Recipe {
  // For each parameter just one of the two arrays holds a rule, at the parameter's own index.
  std::array<NumberRule, kMostParameters> numbers;
  std::array<BufferRule, kMostParameters> buffers;
  WorkRule work;
  bool changesContextCopy;
};

Recipe RecipeOf(const Command& command) {
  Recipe recipe{.work = FindWorkRule(command),
                .changesContextCopy = Matches("glPixelStore? glPopClientAttrib glNewList glEndList", command.name)};
  for (size_t i = 0; i < command.parameters.size(); ++i) {
    const Parameter& parameter = command.parameters[i];
    if (parameter.isPointer) {
      recipe.buffers[i] = FindBufferRule(command, parameter);
    } else {
      recipe.numbers[i] = FindNumberRule(command, parameter);
    }
    // Recipes handles all commands at once, so a missing rule stops the program at the first
    // Issue, whichever command that calls.
    if (!recipe.buffers[i] && !recipe.numbers[i]) {
      std::fprintf(stderr, "no rule for parameter %zu of %s\n", i + 1, command.name.data());
      std::abort();
    }
  }
  return recipe;
}

const std::vector<Recipe>& Recipes() {
  static const std::vector<Recipe> recipes = [] {
    std::vector<Recipe> all;
    for (const Command& command : Commands()) all.push_back(RecipeOf(command));
    return all;
  }();
  return recipes;
}

// Between glBegin and glEnd the queries leave the copy alone, and nothing can have changed either.
void RefreshCopy(Context& context) {
  glGetIntegerv(GL_PACK_ROW_LENGTH, &context.pack.rowLength);
  glGetIntegerv(GL_PACK_SKIP_ROWS, &context.pack.skipRows);
  glGetIntegerv(GL_PACK_SKIP_PIXELS, &context.pack.skipPixels);
  glGetIntegerv(GL_PACK_ALIGNMENT, &context.pack.alignment);
  glGetIntegerv(GL_UNPACK_ROW_LENGTH, &context.unpack.rowLength);
  glGetIntegerv(GL_UNPACK_SKIP_ROWS, &context.unpack.skipRows);
  glGetIntegerv(GL_UNPACK_SKIP_PIXELS, &context.unpack.skipPixels);
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &context.unpack.alignment);
  glGetIntegerv(GL_LIST_INDEX, &context.openList);
}

void TraceCall(const Call& call) {
  std::fprintf(stderr, "%s(", call.command.name.data());
  for (size_t i = 0; i < call.command.parameters.size(); ++i) {
    const Parameter& parameter = call.command.parameters[i];
    const auto& [number, pointer] = call.arguments[i];
    if (i > 0) std::fputs(", ", stderr);
    if (parameter.isPointer) {
      std::fprintf(stderr, "%p", pointer);
    } else if (parameter.isEnumerant) {
      std::fprintf(stderr, "0x%04X", Narrow<GLenum>(number));
    } else {
      std::fprintf(stderr, "%.10g", number);
    }
  }
  std::fputs(")\n", stderr);
}

}  // namespace

double Call::Get(std::string_view name, double absent) const {
  const auto found = std::ranges::find(command.parameters, name, &Parameter::name);
  // A pointer, or a parameter not chosen yet, reads as 0.
  return found == command.parameters.end() ? absent : arguments[found - command.parameters.begin()].number;
}

double Call::Choose(const NumberRule& rule, const ScalarType& type) {
  if (!step.IsWild()) return rule(*this);
  if (type.isReal) return step.WildReal();
  switch (step.Below(4)) {
    // Just beside the plausible value, where limits are: 12 becomes 11, 13, 14 or 28.
    case 0: return rule(*this) + step.Pick({-1, 1, 2, 16});
    case 1: return parameter->isEnumerant ? static_cast<int>(AnyEnumerant(step)) : step.Between(-4, 4);
    default: return step.WildInteger();
  }
}

void Issue(Application& app, Step& step, Slot slot, std::initializer_list<Given> given) {
  // The slot indexes recipes and commands alike, because the recipes are built in the order of
  // Commands.
  const Recipe& recipe = Recipes()[static_cast<size_t>(slot)];
  Call call{app, step, Commands()[static_cast<size_t>(slot)]};
  for (size_t i = 0; i < call.command.parameters.size(); ++i) {
    const Parameter& parameter = *(call.parameter = &call.command.parameters[i]);
    if (parameter.isPointer) {
      call.arguments[i].pointer = recipe.buffers[i](call);
      continue;
    }
    const Given* fixed = std::ranges::find(given, parameter.name, &Given::name);
    const double number = fixed != given.end() ? fixed->number : call.Choose(recipe.numbers[i], *parameter.type);
    // Narrowed at once, so that buffer and work rules count with the value that the command will
    // get.
    call.arguments[i].number = parameter.type->narrow(number);
  }

  // Comes after the loop because a work rule may read every argument. Buffer rules have already
  // added theirs, and an infinite sum stays infinite.
  call.work += recipe.work(call);
  if (!Afford(call)) return;
  ++app.issued;
  if (app.tracing) TraceCall(call);
  call.command.invoke(call.arguments.data());
  if (recipe.changesContextCopy) RefreshCopy(app.CurrentContext());
}

}  // namespace fuzz
