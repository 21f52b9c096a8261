// The immediate implementation of every GL command. Each is defined by the component that owns the command's state.
#pragma once

#include "api/gl_types.h"

namespace qm {

#define QM_COMMAND(result, name, parameters) result GLAPIENTRY name parameters;
#define QM_COLOR_COMMAND(result, name, parameters) \
  result GLAPIENTRY name##Packed parameters;       \
  result GLAPIENTRY name##Float parameters;
#include "api/commands.def"

}  // namespace qm
