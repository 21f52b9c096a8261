/*
 * Turns the list in api/commands.def into Command records. The macro makes a row of each command:
 * its name, the text of its parameters, their types, and a function that converts Arguments and
 * calls it. Describe splits the text into named parameters and pairs them with the types by
 * position, and Commands does this once for all rows. Matches compares names with lists of
 * patterns.
 */
#include "fuzz/command.h"

#include <fnmatch.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "sim/runtime/gl.h"

namespace fuzz {
namespace {

template <class T>
constexpr ScalarType kScalarType{
    .bytes = sizeof(T),
    .isReal = std::is_floating_point_v<T>,
    .narrow = [](double number) -> double { return Narrow<T>(number); },
    .store =
        [](double number, void* address) {
          const T value = Narrow<T>(number);
          std::memcpy(address, &value, sizeof value);
        },
};

template <class T>
constexpr const ScalarType* TypeOf() {
  using Element = std::remove_const_t<std::remove_pointer_t<T>>;
  // A void buffer counts in bytes, and a pointer to pointers in whole addresses.
  if constexpr (std::is_void_v<Element>) {
    return &kScalarType<GLubyte>;
  } else if constexpr (std::is_pointer_v<Element>) {
    return &kScalarType<uintptr_t>;
  } else {
    return &kScalarType<Element>;
  }
}

template <class T>
T Pass(const Argument& argument) {
  if constexpr (std::is_pointer_v<T>) {
    return static_cast<T>(argument.pointer);
  } else {
    return Narrow<T>(argument.number);
  }
}

template <class Result, class... Args>
[[gnu::noinline]] void Invoke(Result (*function)(Args...), const Argument* arguments) {
  // Each argument goes by its position: the second parameter is passed from arguments[1]. The
  // result is dropped.
  [&]<size_t... kIndex>(std::index_sequence<kIndex...>) { function(Pass<Args>(arguments[kIndex])...); }
  (std::index_sequence_for<Args...>{});
}

// Takes what comes before the separator off the text.
std::string_view Cut(std::string_view& text, char separator) {
  const std::string_view head = text.substr(0, text.find(separator));
  // After the last piece there is no separator to skip, so the minimum leaves the text empty.
  text.remove_prefix(std::min(head.size() + 1, text.size()));
  return head;
}

struct Row {
  const char* name;
  const char* parameters;  // as they are written, in their parentheses
  const ScalarType* const* types;
  void (*invoke)(const Argument* arguments);
};

template <class Signature>
constexpr auto kTypes = nullptr;
// One entry more than there are parameters, since an array cannot have length 0.
template <class Result, class... Args>
constexpr const ScalarType* kTypes<Result(Args...)>[sizeof...(Args) + 1] = {TypeOf<Args>()...};

constexpr Row kRows[] = {
#define QM_COMMAND(result, name, parameters) \
  {#name, #parameters, kTypes<result parameters>, [](const Argument* arguments) { Invoke(name, arguments); }},
#include "api/commands.def"
};

Command Describe(const Row& row) {
  Command command{.name = row.name, .invoke = row.invoke};
  // Drops the parentheses. A command without parameters has to be written with (), as (void) would
  // make a parameter named void.
  std::string_view list(row.parameters + 1, std::strlen(row.parameters) - 2);
  for (const auto* type = row.types; !list.empty(); ++type) {
    const std::string_view declaration = Cut(list, ',');
    // The name is what follows the last space, so the star belongs with the type: "const GLfloat*
    // v" gives v.
    command.parameters.push_back({.name = declaration.substr(declaration.rfind(' ') + 1),
                                  .type = *type,
                                  .isEnumerant = declaration.find("GLenum") != std::string_view::npos,
                                  .isPointer = declaration.find('*') != std::string_view::npos});
  }
  return command;
}

}  // namespace

const ScalarType& ScalarTypeOf(GLenum type) {
  switch (type) {
    case GL_BYTE: return kScalarType<GLbyte>;
    case GL_SHORT: return kScalarType<GLshort>;
    case GL_UNSIGNED_SHORT: return kScalarType<GLushort>;
    case GL_INT: return kScalarType<GLint>;
    case GL_UNSIGNED_INT: return kScalarType<GLuint>;
    case GL_FLOAT: return kScalarType<GLfloat>;
    case GL_DOUBLE: return kScalarType<GLdouble>;
    default: return kScalarType<GLubyte>;
  }
}

std::span<const Command> Commands() {
  // Not changed once built, so references into it stay valid.
  static const std::vector<Command> commands = [] {
    std::vector<Command> described;
    for (const Row& row : kRows) described.push_back(Describe(row));
    return described;
  }();
  return commands;
}

bool Matches(std::string_view patterns, std::string_view name) {
  // fnmatch needs a terminated string, but a parameter's name can be a view into the middle of its
  // list.
  const std::string terminated(name);
  while (!patterns.empty()) {
    if (fnmatch(std::string(Cut(patterns, ' ')).c_str(), terminated.c_str(), 0) == 0) return true;
  }
  return false;
}

}  // namespace fuzz
