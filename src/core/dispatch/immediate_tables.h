// The two static tables of immediate entries. They differ in the twelve colour commands alone.
#pragma once

#include "api/dispatch_table.h"
#include "core/entries.h"

namespace qm {

inline constexpr DispatchTable kPackedImmediateTable{
#define QM_COMMAND(result, name, parameters) .name = &qm::name,
#define QM_COLOR_COMMAND(result, name, parameters) .name = &name##Packed,
#include "api/commands.def"
};

// In force while GL_COLOR_MATERIAL is enabled.
inline constexpr DispatchTable kFloatImmediateTable{
#define QM_COMMAND(result, name, parameters) .name = &qm::name,
#define QM_COLOR_COMMAND(result, name, parameters) .name = &name##Float,
#include "api/commands.def"
};

}  // namespace qm
