// The names of texture objects, their bindings, their priorities and their residence.
#include <utility>

#include "core/command.h"
#include "core/texture/command_support.h"
#include "core/texture/texture.h"
#include "hw/texture/tex_object.h"

namespace qm {
namespace {

// Name 0 stands for the default textures, which are kept by target in defaultTextures, so it is
// never looked up in the name tree.
TexObj* FindTexture(const GLContext& ctx, GLuint name) {
  return name == 0 ? nullptr : static_cast<TexObj*>(NameFind(*ctx.texture.nameTree, name));
}

// Null after GL_OUT_OF_MEMORY.
TexObj* CreateNamedTexture(GLContext& ctx, GLuint name, TexTarget target) {
  TexObj* texture = TexObjCreate(ctx, name, target);
  if (!texture) return Refuse(GL_OUT_OF_MEMORY, nullptr);
  // If the name cannot be entered in the tree, nothing else could reach the new object, so it is
  // released here.
  if (NameInsert(ctx, *ctx.texture.nameTree, name, texture)) return texture;
  NameRelease(ctx, *texture);
  return nullptr;
}

// The bindings of default objects hold no reference.
void Bind(GLContext& ctx, uint32_t unit, TexObj& texture) {
  // The new reference is taken before the old one is released. If the same object is bound again,
  // its count goes up and then down, and cannot reach zero in between.
  if (texture.params.name != 0) ++texture.refCount;
  TexObj& previous = *std::exchange(ctx.texture.slots[unit].bound[texture.target], &texture);
  if (previous.params.name != 0) NameRelease(ctx, previous);
  // Each unit keeps its own copy of the bound object's parameters, so it has to be refreshed
  // whenever the binding changes.
  ctx.texture.units[unit].params[texture.target] = texture.params;
  MarkDirty(ctx, Dirty::kTextureObjects | DirtyTextureUnit(unit));
}

// Every slot that holds the name goes back to the default object through TexObjBind, which also
// releases the slot's reference and marks the unit dirty. The name must not be 0, because the
// default objects carry that name themselves.
void UnbindEverywhere(GLContext& ctx, GLuint name) {
  for (uint32_t unit = 0; unit < kMaxTextureUnits; ++unit) {
    for (const TexTarget target : kBindableTexTargets) {
      if (ctx.texture.slots[unit].bound[target]->params.name == name) TexObjBind(ctx, unit, target, 0);
    }
  }
}

// Whether the texture could be drawn. A complete one has texels in every level that its filter needs.
bool CountsAsResident(const GLContext& ctx, TexObj& texture) {
  // A colour-index texture also needs a defined palette, judged as the active unit would see it.
  // Level 0 is looked at only once the texture is known to be complete.
  return texture.IsComplete() &&
         (texture.levels[0].baseFormat != GL_COLOR_INDEX || TexPaletteObject(ctx, ctx.texture.activeUnit, texture));
}

// The checks of a command that takes `count` names.
bool AcceptsCount(const GLContext& ctx, GLsizei count) {
  // A count of zero is accepted, so each caller has to cope with an empty array.
  if (InsideBeginEnd(ctx)) return Refuse(GL_INVALID_OPERATION, false);
  return count >= 0 || Refuse(GL_INVALID_VALUE, false);
}

}  // namespace

std::optional<TexTarget> BindableTexTargetOf(GLenum target) {
  if (target == GL_TEXTURE_2D) return TexTarget::k2D;
  if (target == GL_TEXTURE_1D) return TexTarget::k1D;
  return std::nullopt;
}

// Adds the proxies and the shared palette to the bindable targets. Commands that must not accept
// those call BindableTexTargetOf instead.
std::optional<TexTarget> TexTargetOf(GLenum target) {
  switch (target) {
    case GL_PROXY_TEXTURE_1D: return TexTarget::kProxy1D;
    case GL_PROXY_TEXTURE_2D: return TexTarget::kProxy2D;
    case GL_SHARED_TEXTURE_PALETTE_EXT: return TexTarget::kSharedPalette;
    default: return BindableTexTargetOf(target);
  }
}

// Looks in the active unit's slots and gives null for an unknown target, without recording an
// error.
TexObj* TexBoundObject(GLContext& ctx, GLenum target) {
  const auto index = TexTargetOf(target);
  return index ? ctx.texture.ActiveSlots().bound[*index] : nullptr;
}

// An object can only be bound under its own target, so one slot for each unit is enough to check.
void TexObjMarkUsers(GLContext& ctx, const TexObj& texture) {
  for (uint32_t unit = 0; unit < kMaxTextureUnits; ++unit) {
    if (ctx.texture.slots[unit].bound[texture.target] == &texture) {
      MarkDirty(ctx, Dirty::kTextureObjects | DirtyTextureUnit(unit));
    }
  }
}

// A name that is not in the tree gets its object here, and the target of this first binding
// becomes the object's target. Binding it later to another target is GL_INVALID_OPERATION and
// leaves the current binding as it was.
void TexObjBind(GLContext& ctx, uint32_t unit, TexTarget target, GLuint name) {
  TexObj* texture = name == 0 ? ctx.texture.defaultTextures[target] : FindTexture(ctx, name);
  if (!texture) texture = CreateNamedTexture(ctx, name, target);
  if (!texture) return;
  if (texture->target != target) return StateSetError(GL_INVALID_OPERATION);
  Bind(ctx, unit, *texture);
}

void GLAPIENTRY glBindTexture(GLenum target, GLuint texture) {
  GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  const auto index = BindableTexTargetOf(target);
  if (!index) return StateSetError(GL_INVALID_ENUM);
  TexObjBind(ctx, ctx.texture.activeUnit, *index, texture);
}

void GLAPIENTRY glGenTextures(GLsizei n, GLuint* textures) {
  GLContext& ctx = CurrentContext();
  // With a count of zero or a null array nothing is generated, and no error is recorded.
  if (AcceptsCount(ctx, n) && n > 0 && textures) NameGenArray(ctx, *ctx.texture.nameTree, n, textures);
}

void GLAPIENTRY glDeleteTextures(GLsizei n, const GLuint* textures) {
  GLContext& ctx = CurrentContext();
  if (!AcceptsCount(ctx, n) || n == 0) return;
  // The flush runs while the old bindings still stand, before the first texture is unbound.
  ctx.procs.flush(ctx);
  // Consecutive names are gathered into runs, so that each run leaves the tree in one call. The
  // names 5, 6, 7, 0, 9 become a range of three from 5, a skipped 0 and a range of one from 9.
  // Each name is unbound before its range is deleted.
  for (const GLuint *next = textures, *end = textures + n; next != end;) {
    const GLuint first = *next;
    GLuint count = 0;
    for (; next != end && *next != 0 && *next == first + count; ++next, ++count) UnbindEverywhere(ctx, *next);
    if (count > 0) {
      NameDeleteRange(ctx, *ctx.texture.nameTree, first, count);
    } else {
      // The run is empty only when the name is 0, which must be stepped over here or the outer
      // loop would never advance.
      ++next;
    }
  }
}

GLboolean GLAPIENTRY glIsTexture(GLuint texture) {
  GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return Refuse(GL_INVALID_OPERATION, GL_FALSE);
  return FindTexture(ctx, texture) != nullptr;
}

void GLAPIENTRY glPrioritizeTextures(GLsizei n, const GLuint* textures, const GLclampf* priorities) {
  GLContext& ctx = CurrentContext();
  if (!AcceptsCount(ctx, n)) return;
  for (GLsizei i = 0; i < n; ++i) {
    TexObj* texture = FindTexture(ctx, textures[i]);
    // Names without an object, 0 among them, are skipped without an error.
    if (!texture) continue;
    // The change is made on a copy and handed to TexObjSetParams, which also brings the units that
    // have the object bound up to date. A priority of 1.5 is stored as 1.
    TexParamBlock params = texture->params;
    params.priority = ParamAsFraction(priorities[i]);
    TexObjSetParams(ctx, ctx.texture.activeUnit, *texture, params);
  }
}

GLboolean GLAPIENTRY glAreTexturesResident(GLsizei n, const GLuint* textures, GLboolean* residences) {
  GLContext& ctx = CurrentContext();
  if (!AcceptsCount(ctx, n)) return GL_FALSE;
  // Starting from n > 0 makes an empty request answer GL_FALSE. After that a single texture that
  // is not resident settles the answer, but the loop goes on to fill in the remaining entries.
  bool all = n > 0;
  for (GLsizei i = 0; i < n; ++i) {
    TexObj* texture = FindTexture(ctx, textures[i]);
    if (!texture) return Refuse(GL_INVALID_VALUE, GL_FALSE);
    residences[i] = CountsAsResident(ctx, *texture);
    all = all && residences[i];
  }
  return all;
}

}  // namespace qm
