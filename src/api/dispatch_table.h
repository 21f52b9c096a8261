// The table of entry points through which the runtime, and the driver itself, issue GL commands.
#pragma once

#include <cstddef>
#include <cstdint>

#include "api/gl_types.h"

namespace qm {

// The number of each command's slot: Slot::glBegin is 7.
enum class Slot : uint16_t {
#define QM_COMMAND(result, name, parameters) name,
#include "api/commands.def"
};

inline constexpr unsigned kCoreSlotCount = 336;  // all that the runtime knows of
inline constexpr unsigned kSlotCount = 408;
static_assert(static_cast<unsigned>(Slot::glArrayElementEXT) == kCoreSlotCount);
static_assert(static_cast<unsigned>(Slot::glGetCompressedTexImageARB) == kSlotCount - 1);

struct DispatchTable {
  uint32_t count = kCoreSlotCount;
#define QM_COMMAND(result, name, parameters) result(GLAPIENTRY* name) parameters = nullptr;
#include "api/commands.def"
  void* terminator[2] = {};
};

static_assert(sizeof(void*) != 4 || (sizeof(DispatchTable) == 411 * 4 && offsetof(DispatchTable, glNewList) == 4));

// Forward<&DispatchTable::glBegin, TableOf>::Call has the command's own signature and passes the call on to that slot
// of the table that TableOf() returns at that moment.
template <auto kEntry, auto TableOf>
struct Forward;

template <class Result, class... Args, Result (GLAPIENTRY* DispatchTable::*kEntry)(Args...), auto TableOf>
struct Forward<kEntry, TableOf> {
  static Result GLAPIENTRY Call(Args... args) { return (TableOf().*kEntry)(args...); }
};

// NoContextStub<decltype(DispatchTable::glBegin)>::Call does nothing but remove its arguments and answer zero.
template <class Entry>
struct NoContextStub;

template <class Result, class... Args>
struct NoContextStub<Result(GLAPIENTRY*)(Args...)> {
  static Result GLAPIENTRY Call(Args...) { return Result(); }
};

inline constexpr DispatchTable kNoContextTable{
#define QM_COMMAND(result, name, parameters) .name = &NoContextStub<decltype(DispatchTable::name)>::Call,
#include "api/commands.def"
};

}  // namespace qm
