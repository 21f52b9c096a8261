// One call of a command. Rules, found by the names of the command and its parameters, choose the numbers, size and
// fill the client buffers, and say how much work it is.
#pragma once

#include <array>
#include <functional>
#include <initializer_list>
#include <limits>
#include <string_view>

#include "fuzz/application.h"
#include "fuzz/command.h"

namespace fuzz {

struct Call;

// Gives a plausible value. Wild ones take its place now and then without its help.
using NumberRule = std::function<double(Call&)>;
// Runs once the numbers are chosen.
using BufferRule = std::function<void*(Call&)>;
using WorkRule = std::function<double(const Call&)>;

// The work of a call that must not be made.
inline constexpr double kUnaffordable = std::numeric_limits<double>::infinity();

struct Call {
  // The argument of that name, or `absent` if the command has no such parameter.
  double Get(std::string_view name, double absent = 0) const;
  GLenum GetEnum(std::string_view name) const { return Narrow<GLenum>(Get(name)); }
  GLint GetInt(std::string_view name) const { return Narrow<GLint>(Get(name)); }

  // What the rule gives, or something wild.
  double Choose(const NumberRule& rule, const ScalarType& type);

  Application& app;
  Step& step;
  const Command& command;
  std::array<Argument, kMostParameters> arguments{};
  const Parameter* parameter = nullptr;  // the one being chosen
  size_t element = 0;                    // of the buffer being filled
  std::vector<Buffer> buffers{};         // freed as soon as the command returns
  double work = 0;
};

struct Given {
  template <class Number>
  Given(std::string_view parameterName, Number value) : name(parameterName), number(static_cast<double>(value)) {}

  std::string_view name;
  double number;
};

// Calls the command with the given arguments, and the step's choice for the rest, unless that is too much work.
void Issue(Application& app, Step& step, Slot slot, std::initializer_list<Given> given = {});

}  // namespace fuzz
