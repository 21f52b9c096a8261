// Setting the texture state up and tearing it down, and finding the texture that each unit samples.
#include <utility>

#include "core/command.h"
#include "core/texture/command_support.h"
#include "core/texture/texture.h"
#include "hw/texture/tex_object.h"
#include "hw/texture/texture_table.h"

namespace qm {
namespace {

// An empty result means that the unit does not texture. With both targets enabled 2D wins, and
// nothing falls back: an incomplete 2D texture turns the unit off even if the 1D one is complete.
// Colour indices need a palette as well.
TexInEffect FindTextureInEffect(const GLContext& ctx, uint32_t unit) {
  const Flags<UnitEnable> enables = ctx.enables.unit[unit];
  if (ctx.renderMode == GL_FEEDBACK || !enables.Any(UnitEnable::kTexture1D | UnitEnable::kTexture2D)) return {};
  TexObj* texture =
      ctx.texture.slots[unit].bound[enables.Has(UnitEnable::kTexture2D) ? TexTarget::k2D : TexTarget::k1D];
  if (!texture->IsComplete()) return {};
  if (texture->levels[0].baseFormat != GL_COLOR_INDEX) return {texture};
  TexObj* paletteObject = TexPaletteObject(ctx, unit, *texture);
  return paletteObject ? TexInEffect{texture, paletteObject} : TexInEffect{};
}

}  // namespace

// A failure returns at once and leaves what was made so far to TexStateFree, which skips null
// objects.
bool TexStateInit(GLContext& ctx) {
  TextureState& state = ctx.texture;
  DevInitSharedTextures(ctx);
  state.nameTree = NameTreeCreate(ctx);
  if (!state.nameTree) return false;
  for (const TexTarget target : kTexTargets) {
    state.defaultTextures[target] = TexObjCreate(ctx, 0, target);
    if (!state.defaultTextures[target]) return false;
    // The slots only borrow the default object. Its reference belongs to defaultTextures, which is
    // why TexStateFree passes over name 0 in the slots.
    for (TexBindingSlots& slots : state.slots) slots.bound[target] = state.defaultTextures[target];
  }
  return true;
}

void TexStateFree(GLContext& ctx) {
  TextureState& state = ctx.texture;
  for (TexBindingSlots& slots : state.slots) {
    // Each slot gives back its own reference, so an object bound on two units is released twice
    // here.
    for (TexObj* texture : std::exchange(slots, {}).bound.items) {
      if (texture && texture->params.name != 0) NameRelease(ctx, *texture);
    }
  }
  for (TexObj* texture : std::exchange(state.defaultTextures, {}).items) {
    if (texture) NameRelease(ctx, *texture);
  }
  NameTreeRelease(ctx, state.nameTree);
  TexSharedTableRelease(ctx);
}

void TexShareNameTree(GLContext& ctx, GLContext& other) {
  NameTreeShare(ctx, ctx.texture.nameTree, *other.texture.nameTree);
}

// With the shared palette enabled, the texture's own palette is not considered, even when the
// shared one has no format. Null means that there is no palette to use.
TexObj* TexPaletteObject(const GLContext& ctx, uint32_t unit, TexObj& texture) {
  const bool shared = ctx.enables.unit[unit].Has(UnitEnable::kSharedPalette);
  TexObj* owner = shared ? ctx.texture.slots[unit].bound[TexTarget::kSharedPalette] : &texture;
  return owner->colorTable.format ? owner : nullptr;
}

uint32_t ValidateTextureUnits(GLContext& ctx) {
  TextureState& state = ctx.texture;
  uint32_t mask = 0, count = 0;
  for (uint32_t unit = 0; unit < kMaxTextureUnits; ++unit) {
    TexBindingSlots& slots = state.slots[unit];
    const TexInEffect inEffect = FindTextureInEffect(ctx, unit);
    if (std::exchange(slots.inEffect, inEffect) != inEffect) ctx.dirtyMask.Set(DirtyTextureUnit(unit));
    // Coordinate sets are numbered without gaps: if only unit 1 has a texture, its firstIndex is
    // 0, the mask is 2 and unitsInEffect[0] is 1.
    slots.firstIndex = count;
    // Feedback reports the coordinates of unit 0.
    if (inEffect.object || (unit == 0 && ctx.renderMode == GL_FEEDBACK)) {
      mask |= 1u << unit;
      state.unitsInEffect[count++] = unit;
    }
  }

  const uint32_t changed = std::exchange(state.unitsInEffectMask, mask) ^ mask;
  if (changed == 0) {
    ctx.dirtyMask.Clear(Dirty::kTextureObjects);
    return count;
  }
  // Only the number matters here: a texture that moves from unit 0 to unit 1 changes the mask but
  // not the count.
  if (std::exchange(state.unitsInEffectCount, count) != count) ctx.batch.emittersDirty = true;
  ctx.dirtyMask.Set(Dirty::kUnitsInEffect | Dirty::kScissor | Dirty::kDepth | Dirty::kStipple);
  for (uint32_t unit = 0; unit < kMaxTextureUnits; ++unit) {
    // Going from mask 1 to mask 3 gives a difference of 2, so only unit 1 is marked. A unit that
    // drops out is marked too.
    if (changed & 1u << unit) ctx.dirtyMask.Set(DirtyTexGen(unit));
  }
  return count;
}

void TexStateRestore(GLContext& ctx, const TexUnitStates& saved) {
  for (uint32_t unit = kMaxTextureUnits; unit-- > 0;) {
    ctx.texture.units[unit].texGen = saved[unit].texGen;
    ctx.texture.units[unit].env = saved[unit].env;
    for (const TexTarget target : kBindableTexTargets) {
      const TexParamBlock& params = saved[unit].params[target];
      TexObjBind(ctx, unit, target, params.name);
      // The name may have gone to an object of the other target since.
      TexObj& texture = *ctx.texture.slots[unit].bound[target];
      // If the bind did not take, the slot holds some other object, which must keep its own
      // parameters.
      if (texture.params.name == params.name) TexObjSetParams(ctx, unit, texture, params);
    }
  }
  MarkDirty(ctx, Dirty::kTextureObjects | kDirtyTextureUnits | kDirtyTexGens);
}

}  // namespace qm
