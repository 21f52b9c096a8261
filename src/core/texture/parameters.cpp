// The parameters of texture objects: setting and querying them, and the completeness that follows from them.
#include "core/command.h"
#include "core/query/convert.h"
#include "core/texture/command_support.h"
#include "core/texture/texture.h"

namespace qm {
namespace {

// Compares each level with the base shifted down, clamped to 1. An 8x2 base wants 4x1, 2x1 and
// 1x1. Since the clamp never yields 0, a level with an empty side breaks the chain. Borders and
// requested formats must agree as well.
bool IsChainComplete(const TexObj& texture) {
  const TexLevel& base = texture.levels[0];
  for (uint32_t n = 1; n < texture.levelCount; ++n) {
    const TexLevel& level = texture.levels[n];
    if (level.border != base.border || level.requestedFormat != base.requestedFormat ||
        level.innerWidth != Max(base.innerWidth >> n, 1) || level.innerHeight != Max(base.innerHeight >> n, 1)) {
      return false;
    }
  }
  return true;
}

// Null for a name whose value is no enumerant.
GLenum* EnumParameter(TexParamBlock& params, GLenum pname) {
  switch (pname) {
    case GL_TEXTURE_MAG_FILTER: return &params.magFilter;
    case GL_TEXTURE_MIN_FILTER: return &params.minFilter;
    case GL_TEXTURE_WRAP_S: return &params.wrapS;
    case GL_TEXTURE_WRAP_T: return &params.wrapT;
    default: return nullptr;
  }
}

// Expects a name that EnumParameter knows. A mipmap filter is taken only for minification, and
// only from the range of the mipmap enumerants, which are consecutive.
bool TakesValue(GLenum pname, GLenum value) {
  if (pname == GL_TEXTURE_WRAP_S || pname == GL_TEXTURE_WRAP_T) return value == GL_CLAMP || value == GL_REPEAT;
  return !IsMipmapFilter(value) ||
         (pname == GL_TEXTURE_MIN_FILTER && IsInRange(value, GL_NEAREST_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_LINEAR));
}

// Works on a copy of the parameters and commits it at the end through TexObjSetParams, so an error
// on the way leaves the object as it was.
template <class T>
void TexParameter(GLenum target, GLenum pname, const T* values) {
  GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  const auto index = BindableTexTargetOf(target);
  if (!index) return StateSetError(GL_INVALID_ENUM);

  TexObj& texture = *ctx.texture.ActiveSlots().bound[*index];
  TexParamBlock params = texture.params;
  // A default object, whose name is 0, does not keep its priority. It is fetched from the unit's
  // block, or else setting a filter would reset the priority as a side effect.
  if (params.name == 0) params.priority = ctx.texture.ActiveState().params[*index].priority;
  if (pname == GL_TEXTURE_BORDER_COLOR) {
    params.borderColor = ParamAsColor(values);
  } else if (pname == GL_TEXTURE_PRIORITY) {
    params.priority = ParamAsFraction(values[0]);
  } else {
    GLenum* field = EnumParameter(params, pname);
    if (!field || !TakesValue(pname, ParamAsEnum(values[0]))) return StateSetError(GL_INVALID_ENUM);
    *field = ParamAsEnum(values[0]);
  }
  TexObjSetParams(ctx, ctx.texture.activeUnit, texture, params);
}

// Lets through only names that take one value. The border colour needs four, which would be read
// past the single value passed on here.
template <class T>
void TexParameterScalar(GLenum target, GLenum pname, T value) {
  if (ParamCountTexParameter(pname) != 1) return StateSetError(GL_INVALID_ENUM);
  TexParameter(target, pname, &value);
}

template <class Out>
void GetTexParameter(GLenum target, GLenum pname, Out* out) {
  GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  const auto index = BindableTexTargetOf(target);
  if (!index) return StateSetError(GL_INVALID_ENUM);

  // Reads the active unit's block instead of the object, because only the block has the priority
  // of a default object.
  TexParamBlock& params = ctx.texture.ActiveState().params[*index];
  if (const GLenum* field = EnumParameter(params, pname)) {
    *out = QueryInteger<Out>(*field);
  } else if (pname == GL_TEXTURE_BORDER_COLOR) {
    QueryNormalized(params.borderColor, 4, out);
  } else if (pname == GL_TEXTURE_PRIORITY) {
    *out = QueryNormalized<Out>(params.priority);
  } else if (pname == GL_TEXTURE_RESIDENT) {
    *out = ctx.texture.ActiveSlots().bound[*index]->card.residency != Residency::kNever;
  } else {
    StateSetError(GL_INVALID_ENUM);
  }
}

}  // namespace

// Must run after each change to a level or to the minification filter. Without a base image the
// chain does not matter, and without a mipmap filter a broken chain does no harm.
void TexObjCheckComplete(TexObj& texture) {
  const TexLevel& base = texture.levels[0];
  if (base.innerWidth == 0 || base.innerHeight == 0) {
    texture.completeness = TexFault::kNoImage;
  } else if (IsMipmapFilter(texture.params.minFilter) && !IsChainComplete(texture)) {
    texture.completeness = TexFault::kBrokenChain;
  } else {
    texture.completeness = {};
  }
}

void TexObjSetParams(GLContext& ctx, uint32_t unit, TexObj& texture, const TexParamBlock& params) {
  // The priority of a default object lasts only as long as the binding through which it was set.
  const bool named = params.name != 0;
  texture.params = params;
  if (!named) texture.params.priority = TexParamBlock{}.priority;
  // The new filter can change the result: going from GL_LINEAR_MIPMAP_LINEAR to GL_LINEAR makes a
  // texture with only a base level complete.
  TexObjCheckComplete(texture);

  // An object may be bound on several units, and each has its own block of parameters that must
  // follow the object's.
  for (uint32_t other = 0; other < kMaxTextureUnits; ++other) {
    if (ctx.texture.slots[other].bound[texture.target] != &texture) continue;
    TexParamBlock& block = ctx.texture.units[other].params[texture.target];
    // A named object has one priority for all units. For a default object only the unit that made
    // the change takes the new value, and the others keep theirs. The value comes from params
    // because the object's own was reset above, so params must not be a reference to
    // texture.params.
    const float priority = named || other == unit ? params.priority : block.priority;
    block = params;
    block.priority = priority;
  }
  TexObjMarkUsers(ctx, texture);
}

// The number of values that a name takes, or -1 for one that cannot be set, such as the query-only
// GL_TEXTURE_RESIDENT. The filter and wrap names are consecutive enumerants.
int ParamCountTexParameter(GLenum pname) {
  if (pname == GL_TEXTURE_BORDER_COLOR) return 4;
  return pname == GL_TEXTURE_PRIORITY || IsInRange(pname, GL_TEXTURE_MAG_FILTER, GL_TEXTURE_WRAP_T) ? 1 : -1;
}

void GLAPIENTRY glTexParameterf(GLenum target, GLenum pname, GLfloat value) {
  TexParameterScalar(target, pname, value);
}
void GLAPIENTRY glTexParameteri(GLenum target, GLenum pname, GLint value) { TexParameterScalar(target, pname, value); }
// The vector forms skip the test for a single value, since they may also carry the four components
// of the border colour.
void GLAPIENTRY glTexParameterfv(GLenum target, GLenum pname, const GLfloat* v) { TexParameter(target, pname, v); }
void GLAPIENTRY glTexParameteriv(GLenum target, GLenum pname, const GLint* v) { TexParameter(target, pname, v); }
void GLAPIENTRY glGetTexParameterfv(GLenum target, GLenum pname, GLfloat* out) { GetTexParameter(target, pname, out); }
void GLAPIENTRY glGetTexParameteriv(GLenum target, GLenum pname, GLint* out) { GetTexParameter(target, pname, out); }

}  // namespace qm
