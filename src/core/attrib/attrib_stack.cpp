// glPushAttrib, glPopAttrib and their client forms.
#include "core/attrib/attrib_stack.h"

#include "core/command.h"
#include "core/memory.h"
#include "core/state/switches.h"
#include "core/texture/texture.h"
#include "geom/array/arrays.h"
#include "geom/light/light.h"
#include "geom/light/material.h"
#include "geom/raster_pos.h"
#include "geom/vertex/color.h"
#include "geom/xform/viewport.h"
#include "soft/pixel/pixel.h"

namespace qm {
namespace {

using Saved = const AttribStackEntry&;

// Only reads the context, so the source need not be current. A member of AttribStackEntry that is
// not named here would be saved as its default, and a pop would then restore that instead of the
// real state.
AttribStackEntry Snapshot(const GLContext& ctx, GLbitfield mask) {
  return {.mask = mask,
          .enables = ctx.enables,
          .current = ctx.current,
          .rasterPos = ctx.rasterPos,
          .point = ctx.point,
          .line = ctx.line,
          .polygon = ctx.polygon,
          .polygonStipple = ctx.polygonStipple,
          .pixelModes = ctx.pixel.modes,
          .lighting = ctx.lighting,
          .shadeModel = ctx.shadeModel,
          .fog = ctx.fog,
          .depth = ctx.depth,
          .accumClearColor = ctx.accumClearColor,
          .stencil = ctx.stencil,
          .viewport = ctx.viewport,
          .transform = ctx.transform,
          .fragment = ctx.fragment,
          .hints = ctx.hints,
          .evalGrids = ctx.eval.grids,
          .listBase = ctx.lists.listBase,
          .textureUnits = ctx.texture.units,
          .scissor = ctx.scissor};
}

// The saved values go in before the call, because colorChanged gets nothing but the context to
// work from.
void RestoreCurrent(GLContext& ctx, Saved saved) {
  ctx.current = saved.current;
  ctx.procs.colorChanged(ctx);  // A material that follows the colour follows it back, as after glColor.
  RasterPosRestore(ctx, saved.rasterPos);
}

// Replaces every switch at once, which is why the GL_ENABLE_BIT row names none of its own and
// marks everything dirty. The color material proc is chosen after the switches are back and before
// colorChanged runs.
void RestoreEnables(GLContext& ctx, Saved saved) {
  ctx.enables = saved.enables;
  LightChooseColorMaterialProc(ctx);
  // The material that the colour overwrites here comes back with the lighting group, if that is restored too.
  ctx.procs.colorChanged(ctx);
}

// The map switches are kept outside `enables.general`, so the row's switch list cannot carry them
// and they are copied by hand. Auto normal is a general switch and comes back through the row.
void RestoreEvaluators(GLContext& ctx, Saved saved) {
  ctx.eval.grids = saved.evalGrids;
  ctx.enables.map1 = saved.enables.map1;
  ctx.enables.map2 = saved.enables.map2;
}

void RestoreLighting(GLContext& ctx, Saved saved) {
  ctx.shadeModel = saved.shadeModel;
  ctx.batch.emittersDirty = true;
  // The switches of the single lights are not in `general` either. They are in place before
  // LightRestoreState runs.
  ctx.enables.lights = saved.enables.lights;
  LightRestoreState(ctx, saved.lighting);
}

void RestoreStipple(GLContext& ctx, Saved saved) {
  ctx.polygonStipple = saved.polygonStipple;
  // Has to follow the copy, since it is handed only the context and so can see just the pattern
  // stored there.
  SwPackStipple(ctx);
}

void RestoreTextures(GLContext& ctx, Saved saved) {
  TexStateRestore(ctx, saved.textureUnits);
  // Texture switches are held per unit, outside `general`, so the whole array is copied and not
  // only the active unit.
  for (int unit = 0; unit < kMaxTextureUnits; ++unit) ctx.enables.unit[unit] = saved.enables.unit[unit];
}

void RestoreTransform(GLContext& ctx, Saved saved) {
  ctx.transform = saved.transform;
  ctx.enables.clipPlanes = saved.enables.clipPlanes;
}

// One row for each attribute bit that a pop understands. Restore walks the rows and does the same
// three steps for each selected one: copy the switches, run `restore`, mark what changed. A switch
// may stand in two rows, as kPolygonStipple does; both copy the same saved bit, so the repetition
// changes nothing.
struct AttribGroup {
  GLbitfield bit;
  Flags<Enable> switches;  // restored before `restore` runs, and marked as glEnable would
  Flags<Dirty> dirty;      // what the group's other commands mark
  void (*restore)(GLContext& ctx, Saved saved);
};

// In the order in which they are restored.
constexpr AttribGroup kGroups[] = {
    {GL_ACCUM_BUFFER_BIT, {}, {}, [](GLContext& ctx, Saved saved) { ctx.accumClearColor = saved.accumClearColor; }},
    {GL_COLOR_BUFFER_BIT,
     Enable::kAlphaTest | Enable::kBlend | Enable::kIndexLogicOp | Enable::kDither | Enable::kColorLogicOp,
     Dirty::kDrawBuffer | Dirty::kColorMask, [](GLContext& ctx, Saved saved) { ctx.fragment = saved.fragment; }},
    {GL_CURRENT_BIT, {}, {}, RestoreCurrent},
    {GL_DEPTH_BUFFER_BIT, Enable::kDepthTest, {}, [](GLContext& ctx, Saved saved) { ctx.depth = saved.depth; }},
    {GL_ENABLE_BIT, {}, Dirty::kAll, RestoreEnables},
    {GL_EVAL_BIT, Enable::kAutoNormal, {}, RestoreEvaluators},
    {GL_FOG_BIT, Enable::kFog, {}, [](GLContext& ctx, Saved saved) { ctx.fog = saved.fog; }},
    {GL_HINT_BIT, {}, Dirty::kFog, [](GLContext& ctx, Saved saved) { ctx.hints = saved.hints; }},
    {GL_LIGHTING_BIT, Enable::kLighting | Enable::kColorMaterial, Dirty::kFragment, RestoreLighting},
    {GL_LINE_BIT,
     Enable::kLineStipple | Enable::kLineSmooth,
     {},
     [](GLContext& ctx, Saved saved) { ctx.line = saved.line; }},
    {GL_LIST_BIT, {}, {}, [](GLContext& ctx, Saved saved) { ctx.lists.listBase = saved.listBase; }},
    {GL_PIXEL_MODE_BIT,
     {},
     Dirty::kPixel | Dirty::kDrawBuffer,
     [](GLContext& ctx, Saved saved) { ctx.pixel.modes = saved.pixelModes; }},
    {GL_POINT_BIT, Enable::kPointSmooth, {}, [](GLContext& ctx, Saved saved) { ctx.point = saved.point; }},
    {GL_POLYGON_BIT,
     Enable::kPolygonSmooth | Enable::kCullFace | Enable::kPolygonStipple | Enable::kPolygonOffsetPoint |
         Enable::kPolygonOffsetLine | Enable::kPolygonOffsetFill,
     Dirty::kRenderMode | Dirty::kPoint | Dirty::kLine,
     [](GLContext& ctx, Saved saved) { ctx.polygon = saved.polygon; }},
    {GL_POLYGON_STIPPLE_BIT, Enable::kPolygonStipple, {}, RestoreStipple},
    {GL_SCISSOR_BIT, Enable::kScissorTest, {}, [](GLContext& ctx, Saved saved) { ctx.scissor = saved.scissor; }},
    {GL_STENCIL_BUFFER_BIT, Enable::kStencilTest, {}, [](GLContext& ctx, Saved saved) { ctx.stencil = saved.stencil; }},
    {GL_TEXTURE_BIT, {}, Dirty::kTextureObjects | kDirtyTextureUnits | kDirtyTexGens, RestoreTextures},
    {GL_TRANSFORM_BIT, Enable::kNormalize, Dirty::kClipPlanes, RestoreTransform},
    {GL_VIEWPORT_BIT, {}, {}, [](GLContext& ctx, Saved saved) { XformRestoreViewport(ctx, saved.viewport); }},
};

void Restore(GLContext& ctx, Saved saved) {
  // Read before the loop, because both the GL_ENABLE_BIT and the GL_LIGHTING_BIT rows can change
  // this switch.
  const bool hadColorMaterial = ctx.enables.Has(Enable::kColorMaterial);
  for (const AttribGroup& group : kGroups) {
    // Bits of the mask that no row names are simply ignored.
    if (!(saved.mask & group.bit)) continue;
    // Only the listed switches change. With current bits 0110, saved bits 1011 and listed bits
    // 0011, the result is 0111: the upper two stay, the lower two come from the entry.
    ctx.enables.general.CopyFrom(saved.enables.general, group.switches);
    group.restore(ctx, saved);
    MarkDirty(ctx, group.dirty | DirtyGroupsOf(group.switches));
  }
  if (ctx.enables.Has(Enable::kColorMaterial) != hadColorMaterial) {
    // Reached only when the switch really flipped, so the colour entries are exchanged once at
    // most, after all rows have run. Going from on to off selects the packed entries, from off to
    // on the float ones.
    hadColorMaterial ? VtxUsePackedColorEntries(ctx) : VtxUseFloatColorEntries(ctx);
  }
  // Marked even if the mask selected no row, so every restore leads to a validation before the
  // next drawing.
  MarkDirty(ctx, Dirty::kGeneric | Dirty::kFallback);
}

// The new top entry, or null with the error recorded.
template <class Entry, int kMaxDepth>
Entry* Push(GLContext& ctx, AttribStack<Entry, kMaxDepth>& stack) {
  if (InsideBeginEnd(ctx)) return Refuse(GL_INVALID_OPERATION, nullptr);
  // Must come before the indexing: the valid places are 0 to kMaxDepth - 1.
  if (stack.depth == kMaxDepth) return Refuse(GL_STACK_OVERFLOW, nullptr);
  Owned<Entry>& entry = stack.entries[stack.depth];
  if (!entry) entry = Allocate<Entry>(ctx);
  if (!entry) return Refuse(GL_OUT_OF_MEMORY, nullptr);
  // Raised only once the entry exists. A failed allocation thus leaves the depth as it was, and
  // Pop does not come upon an empty place.
  ++stack.depth;
  return entry.get();
}

// The former top entry, or null with the error recorded.
template <class Entry, int kMaxDepth>
const Entry* Pop(const GLContext& ctx, AttribStack<Entry, kMaxDepth>& stack) {
  if (InsideBeginEnd(ctx)) return Refuse(GL_INVALID_OPERATION, nullptr);
  if (stack.depth == 0) return Refuse(GL_STACK_UNDERFLOW, nullptr);
  // At depth 3 this returns entries[2] and leaves depth 2. The entry stays allocated, so the
  // pointer holds until a later push reaches that level and overwrites it.
  return stack.entries[--stack.depth].get();
}

}  // namespace

void AttribCopyFromContext(GLContext& ctx, const GLContext& source, GLbitfield mask) {
  // The snapshot is a temporary that lives until Restore returns. Call this outside glBegin and
  // glEnd, because the marking in Restore ends an open primitive.
  Restore(ctx, Snapshot(source, mask));
}

void GLAPIENTRY glPushAttrib(GLbitfield mask) {
  GLContext& ctx = CurrentContext();
  // Assigns the whole entry, so nothing remains from an earlier push at this depth.
  if (AttribStackEntry* entry = Push(ctx, ctx.attribStacks.server)) *entry = Snapshot(ctx, mask);
}

void GLAPIENTRY glPopAttrib() {
  GLContext& ctx = CurrentContext();
  if (const AttribStackEntry* entry = Pop(ctx, ctx.attribStacks.server)) Restore(ctx, *entry);
}

void GLAPIENTRY glPushClientAttrib(GLbitfield mask) {
  GLContext& ctx = CurrentContext();
  if (ClientAttribStackEntry* entry = Push(ctx, ctx.attribStacks.client)) *entry = {mask, ctx.pixel.store, ctx.arrays};
}

void GLAPIENTRY glPopClientAttrib() {
  GLContext& ctx = CurrentContext();
  // The level is used up whatever its mask says: after a push with mask 0, the pop restores
  // nothing but still lowers the depth.
  const ClientAttribStackEntry* entry = Pop(ctx, ctx.attribStacks.client);
  if (!entry) return;
  if (entry->mask & GL_CLIENT_PIXEL_STORE_BIT) ctx.pixel.store = entry->pixelStore;
  if (entry->mask & GL_CLIENT_VERTEX_ARRAY_BIT) ArrRestoreClientState(ctx, entry->arrays);
}

}  // namespace qm
