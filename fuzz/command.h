// The 408 commands as data, read off api/commands.def: their parameters by name and type, and a way to call them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

#include "api/dispatch_table.h"

namespace fuzz {

using qm::Slot;

// Every GL scalar fits into a double. On the way back integers wrap, and what no integer can hold becomes the lowest.
template <class T>
T Narrow(double number) {
  if constexpr (std::is_floating_point_v<T>) {
    return static_cast<T>(number);
  } else {
    return static_cast<T>(number > -0x1p62 && number < 0x1p62 ? static_cast<int64_t>(number) : INT32_MIN);
  }
}

struct ScalarType {
  size_t bytes;
  bool isReal;
  double (*narrow)(double number);
  void (*store)(double number, void* address);
};

// From GL_BYTE to GL_FLOAT, and GL_DOUBLE. Anything else counts as GL_UNSIGNED_BYTE.
const ScalarType& ScalarTypeOf(GLenum type);

struct Parameter {
  std::string_view name;
  const ScalarType* type;  // for a pointer, of what it points at; bytes for void
  bool isEnumerant, isPointer;
};

struct Argument {
  double number = 0;
  void* pointer = nullptr;
};

inline constexpr size_t kMostParameters = 11;

struct Command {
  std::string_view name;
  std::vector<Parameter> parameters;  // the pointers come last
  void (*invoke)(const Argument* arguments);
};

// In the order of their slots.
std::span<const Command> Commands();

// Whether one of the shell patterns, which are separated by spaces, matches the name.
bool Matches(std::string_view patterns, std::string_view name);

}  // namespace fuzz
