// The gl* functions.
#include "sim/runtime/gl.h"
#include "sim/runtime/runtime.h"

__thread qm::DispatchTable sim::threadTable = qm::kNoContextTable;

// The list of commands has no argument lists to pass on. So each function is defined as the friend of a template that
// takes its signature apart, and taking its address has the compiler emit it.
#define QM_COMMAND(result, name, parameters)                                    \
  template <class Signature>                                                    \
  struct Define_##name;                                                         \
  template <class... Args>                                                      \
  struct Define_##name<result(Args...)> {                                       \
    friend result name(Args... args) { return sim::threadTable.name(args...); } \
  };                                                                            \
  template struct Define_##name<result parameters>;                             \
  [[gnu::used]] static constexpr auto kEmit_##name = &name;
#include "api/commands.def"
