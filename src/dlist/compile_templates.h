// The families of compile entries. Each records a call of one slot of the live table, which holds the immediate entries
// whenever a record runs. Apart from a parameter name they check nothing, so errors arise when the list is called.
#pragma once

#include <array>

#include "dlist/record.h"

namespace qm {

template <auto kEntry>
using EntryType = std::remove_reference_t<decltype(DispatchTable{}.*kEntry)>;

// An argument as a record keeps it: a number as it is, and of an array the first kElements.
template <class T, unsigned kElements>
struct Kept {
  explicit Kept(T argument) : value(argument) {}
  T Argument() const { return value; }

  T value;
};

template <class T, unsigned kElements>
struct Kept<const T*, kElements> {
  explicit Kept(const T* argument) { std::memcpy(values, argument, sizeof values); }
  const T* Argument() const { return values; }

  T values[kElements];
};

// A command whose arguments have a fixed size. kElements is the length of those that are arrays.
template <auto kEntry, unsigned kElements = 0, class = EntryType<kEntry>>
struct ListCompile;

template <auto kEntry, unsigned kElements, class... Args>
struct ListCompile<kEntry, kElements, void(GLAPIENTRY*)(Args...)> {
  static void GLAPIENTRY Call(Args... args) {
    ListRecordCommand(
        [... kept = Kept<Args, kElements>(args)](GLContext& ctx) { (ctx.dispatch.live.*kEntry)(kept.Argument()...); });
  }
};

// A command that takes a parameter name and as many values as ParamCount says, with or without a leading enumerant. The
// scalar form records the vector form.
template <auto kVectorEntry, int (&ParamCount)(GLenum), class T, class... Leading>
struct ListCompileParameter {
  static constexpr int kMaxValues = 4;

  static void GLAPIENTRY Vector(Leading... leading, GLenum pname, const T* params) {
    const int count = ParamCount(pname);
    if (count < 0) return ListRecordError(GL_INVALID_ENUM);
    std::array<T, kMaxValues> values{};
    std::memcpy(values.data(), params, count * sizeof(T));
    ListRecordCommand([=](GLContext& ctx) { (ctx.dispatch.live.*kVectorEntry)(leading..., pname, values.data()); });
  }

  static void GLAPIENTRY Scalar(Leading... leading, GLenum pname, T param) {
    if (ParamCount(pname) != 1) return ListRecordError(GL_INVALID_ENUM);
    Vector(leading..., pname, &param);
  }
};

}  // namespace qm
