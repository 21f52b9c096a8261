// The texture state as the rest of the driver uses it: life cycle, validation, binding and the attribute stack.
#pragma once

#include <cstdint>
#include <optional>

#include "core/texture/texture_state.h"

namespace qm {

struct GLContext;

// Attaches the context to the texture table, and makes its name space and default objects, in their default state.
[[nodiscard]] bool TexStateInit(GLContext& ctx);

// Safe after a failed set-up. Frees video memory, so the command buffer and the escapes must still work. The last
// thing that it does is to release the texture table.
void TexStateFree(GLContext& ctx);

// The context's name space becomes that of `other`. What it has bound stays bound.
void TexShareNameTree(GLContext& ctx, GLContext& other);

// Finds the texture in effect of each unit, and returns how many units have one. Only adds to the dirty mask, except
// that it takes the group of the texture units out when the same units are in effect as before.
uint32_t ValidateTextureUnits(GLContext& ctx);

// Binds the object of that name, made on first use, on a unit. The target is k1D or k2D. Records its errors.
void TexObjBind(GLContext& ctx, uint32_t unit, TexTarget target, GLuint name);

// glPopAttrib of GL_TEXTURE_BIT, from a copy of ctx.texture.units; the caller restores the enables.
void TexStateRestore(GLContext& ctx, const TexUnitStates& saved);

std::optional<TexTarget> TexTargetOf(GLenum target);
std::optional<TexTarget> BindableTexTargetOf(GLenum target);

// What the active unit has bound to a GL target; null for an enumerant that is no texture target.
TexObj* TexBoundObject(GLContext& ctx, GLenum target);

// Has every unit on which the object is bound validated again.
void TexObjMarkUsers(GLContext& ctx, const TexObj& texture);

// Works out the completeness flags again.
void TexObjCheckComplete(TexObj& texture);

// How many values a parameter takes; -1 for a name that the command does not know.
int ParamCountTexGen(GLenum pname);
int ParamCountTexParameter(GLenum pname);
int ParamCountTexEnv(GLenum pname);

}  // namespace qm
