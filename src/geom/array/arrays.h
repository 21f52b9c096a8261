// What the rest of the driver needs of the client arrays.
#pragma once

#include <optional>

#include "core/context.h"

namespace qm {

// Makes the next draw of a locked range run every stage again. Validation, the current attributes and the viewport
// transform are noticed without it; call it for any other change that a processed vertex depends on.
inline void ArrMarkAllDirty(GLContext& ctx) { ctx.arrays.changedArrays.Set(kBatchArrays); }

// The bit of GL_VERTEX_ARRAY and its like, for the client-active unit; nothing for any other enumerant.
std::optional<ArrayBit> ArrBitOf(const GLContext& ctx, GLenum array);

// The glPopClientAttrib of GL_CLIENT_VERTEX_ARRAY_BIT.
void ArrRestoreClientState(GLContext& ctx, const ClientArrayState& saved);

// Entries of the compile table: they record the attribute commands of each element.
void GLAPIENTRY ListCompileArrayElement(GLint index);
void GLAPIENTRY ListCompileDrawArrays(GLenum mode, GLint first, GLsizei count);
void GLAPIENTRY ListCompileDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices);

}  // namespace qm
