// What the queries and the attribute stack need to know of glEnable's capabilities.
#pragma once

#include <optional>

#include "api/gl_enums.h"
#include "core/dirty.h"
#include "core/enables.h"

namespace qm {

struct GLContext;

// The six client arrays that glEnable accepts too. The fog-coordinate array is not among them.
constexpr bool IsArrayCapability(GLenum cap) { return cap >= GL_VERTEX_ARRAY && cap <= GL_EDGE_FLAG_ARRAY; }

// Whether a capability or a client array is on; nothing for any other enumerant.
std::optional<bool> CapabilityValue(const GLContext& ctx, GLenum cap);

// The groups that a change of these switches makes dirty.
Flags<Dirty> DirtyGroupsOf(Flags<Enable> switches);

}  // namespace qm
