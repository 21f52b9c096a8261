// glEnable, glDisable and glIsEnabled.
#include "core/state/switches.h"

#include "core/command.h"
#include "geom/array/arrays.h"
#include "geom/light/material.h"
#include "geom/vertex/color.h"

namespace qm {
namespace {

// One row ties a capability to its bit in the general switches and to the groups that must be
// marked dirty when that bit changes.
struct GeneralSwitch {
  GLenum cap;
  Enable bit;
  Flags<Dirty> dirty;
};

// The three polygon-offset capabilities share these groups, so turning on any one of them marks
// both the offset and the primitive class.
constexpr Flags<Dirty> kOffsetGroups = Dirty::kPolygonOffset | Dirty::kPrimitiveClass;

// Both Set and DirtyGroupsOf read the groups from this table, so a group added to a row takes
// effect in glEnable and in DirtyGroupsOf alike. A capability belongs in just one of the three
// tables, because the lookups stop at the first table that knows it.
constexpr GeneralSwitch kGeneralSwitches[] = {
    {GL_BLEND, Enable::kBlend, Dirty::kFragment},
    {GL_DEPTH_TEST, Enable::kDepthTest, Dirty::kDepth},
    {GL_ALPHA_TEST, Enable::kAlphaTest, Dirty::kFragment | Dirty::kFallback},
    {GL_CULL_FACE, Enable::kCullFace, Dirty::kPolygon},
    {GL_LIGHTING, Enable::kLighting, Dirty::kLighting},
    {GL_COLOR_MATERIAL, Enable::kColorMaterial, Dirty::kLighting},
    {GL_NORMALIZE, Enable::kNormalize, Dirty::kLighting},
    {GL_AUTO_NORMAL, Enable::kAutoNormal, Dirty::kLighting},
    {GL_FOG, Enable::kFog, Dirty::kFog},
    {GL_DITHER, Enable::kDither, Dirty::kFragment},
    {GL_SCISSOR_TEST, Enable::kScissorTest, Dirty::kScissor},
    {GL_STENCIL_TEST, Enable::kStencilTest, Dirty::kStencil | Dirty::kFallback},
    {GL_POINT_SMOOTH, Enable::kPointSmooth, Dirty::kPoint},
    {GL_LINE_SMOOTH, Enable::kLineSmooth, Dirty::kLine},
    {GL_LINE_STIPPLE, Enable::kLineStipple, Dirty::kLine | Dirty::kFallback},
    {GL_POLYGON_SMOOTH, Enable::kPolygonSmooth, Dirty::kPolygon | Dirty::kFallback},
    {GL_POLYGON_STIPPLE, Enable::kPolygonStipple, Dirty::kPolygon | Dirty::kFallback},
    {GL_POLYGON_OFFSET_POINT, Enable::kPolygonOffsetPoint, kOffsetGroups},
    {GL_POLYGON_OFFSET_LINE, Enable::kPolygonOffsetLine, kOffsetGroups},
    {GL_POLYGON_OFFSET_FILL, Enable::kPolygonOffsetFill, kOffsetGroups},
    {GL_INDEX_LOGIC_OP, Enable::kIndexLogicOp, Dirty::kLogicOp},
    {GL_COLOR_LOGIC_OP, Enable::kColorLogicOp, Dirty::kLogicOp | Dirty::kFallback},
};

// These act on the active texture unit.
struct UnitSwitch {
  GLenum cap;
  UnitEnable bit;
};

constexpr UnitSwitch kUnitSwitches[] = {
    {GL_TEXTURE_2D, UnitEnable::kTexture2D},
    {GL_TEXTURE_1D, UnitEnable::kTexture1D},
    {GL_TEXTURE_GEN_S, UnitEnable::kGenS},
    {GL_TEXTURE_GEN_T, UnitEnable::kGenT},
    {GL_TEXTURE_GEN_R, UnitEnable::kGenR},
    {GL_TEXTURE_GEN_Q, UnitEnable::kGenQ},
    {GL_SHARED_TEXTURE_PALETTE_EXT, UnitEnable::kSharedPalette},
};

// A run of capabilities that are the bits of one word.
struct SwitchRun {
  GLenum first, last;
  // A pointer to member lets one Set and one query serve whichever word of Enables the run names.
  uint32_t Enables::*word;
  Flags<Dirty> dirty;

  // The capability must lie between first and last, since the distance from first is the shift.
  // GL_LIGHT0 + 3 gives 1u << 3, which is 8.
  uint32_t BitOf(GLenum cap) const { return 1u << (cap - first); }
};

// The evaluator runs have no dirty groups, so switching them only changes their word. The runs
// rely on the enumerants being consecutive: GL_MAP1_COLOR_4 takes bit 0 and GL_MAP1_VERTEX_4,
// eight further on, takes bit 8.
constexpr SwitchRun kSwitchRuns[] = {
    {GL_LIGHT0, GL_LIGHT0 + kMaxLights - 1, &Enables::lights, Dirty::kLighting},
    {GL_CLIP_PLANE0, GL_CLIP_PLANE0 + kMaxClipPlanes - 1, &Enables::clipPlanes, Dirty::kClipPlanes},
    {GL_MAP1_COLOR_4, GL_MAP1_VERTEX_4, &Enables::map1, {}},
    {GL_MAP2_COLOR_4, GL_MAP2_VERTEX_4, &Enables::map2, {}},
};

template <class Switch, size_t kCount>
const Switch* Find(const Switch (&table)[kCount], GLenum cap) {
  for (const Switch& row : table) {
    if (row.cap == cap) return &row;
  }
  return nullptr;
}

const SwitchRun* FindRun(GLenum cap) {
  for (const SwitchRun& run : kSwitchRuns) {
    if (IsInRange(cap, run.first, run.last)) return &run;
  }
  return nullptr;
}

// Setting a switch to the value it already has returns at once, so a repeated glEnable marks
// nothing dirty and leaves the colour entries alone.
void Set(GLContext& ctx, const GeneralSwitch& row, bool on) {
  if (ctx.enables.Has(row.bit) == on) return;
  ctx.enables.general.Assign(row.bit, on);
  MarkDirty(ctx, row.dirty);
  if (row.bit == Enable::kColorMaterial) on ? VtxUseFloatColorEntries(ctx) : VtxUsePackedColorEntries(ctx);
  // Neither call below is told which switch changed or how, so the new bit has to be in
  // ctx.enables before they run.
  if (row.bit == Enable::kColorMaterial || row.bit == Enable::kLighting) {
    LightChooseColorMaterialProc(ctx);
    ctx.procs.colorChanged(ctx);
  }
}

// Works as the general form does, but on the switches of the active unit, so the same capability
// can be on in one unit and off in another.
void Set(GLContext& ctx, const UnitSwitch& row, bool on) {
  const unsigned unit = ctx.texture.activeUnit;
  if (ctx.enables.unit[unit].Has(row.bit) == on) return;
  ctx.enables.unit[unit].Assign(row.bit, on);
  // The unit's texture matrix is taken up with its generation, and only while the unit textures.
  MarkDirty(ctx, DirtyTexGen(unit));
  // Switches outside kTexGenEnables, such as GL_TEXTURE_2D, also affect which texture the unit
  // uses, so they mark the texture objects and the unit as well.
  if (!kTexGenEnables.Has(row.bit)) MarkDirty(ctx, Dirty::kTextureObjects | DirtyTextureUnit(unit));
}

// There is no early return here, so repeating a call marks the groups dirty again. Turning off
// GL_LIGHT0 + 2 in a lights word of 5 clears the bit worth 4 and leaves 1.
void Set(GLContext& ctx, const SwitchRun& run, GLenum cap, bool on) {
  uint32_t& word = ctx.enables.*run.word;
  word = on ? word | run.BitOf(cap) : word & ~run.BitOf(cap);
  if (run.dirty) MarkDirty(ctx, run.dirty);
}

// The tables are tried in turn and the first match handles the capability. What none of them knows
// must be one of the client arrays that glEnable accepts, or it is GL_INVALID_ENUM. Between
// glBegin and glEnd nothing is looked up at all.
void SetCapability(GLenum cap, bool on) {
  GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  if (const UnitSwitch* row = Find(kUnitSwitches, cap)) return Set(ctx, *row, on);
  if (const GeneralSwitch* row = Find(kGeneralSwitches, cap)) return Set(ctx, *row, on);
  if (const SwitchRun* run = FindRun(cap)) return Set(ctx, *run, cap, on);
  if (!IsArrayCapability(cap)) return StateSetError(GL_INVALID_ENUM);
  // Arrays are switched through the live dispatch table, so whichever client-state entry points
  // are installed there do the work.
  on ? ctx.dispatch.live.glEnableClientState(cap) : ctx.dispatch.live.glDisableClientState(cap);
}

}  // namespace

// It records no error and does not check for glBegin, which leaves both to the caller. The active
// unit answers for the texture switches, as it does when they are set.
std::optional<bool> CapabilityValue(const GLContext& ctx, GLenum cap) {
  if (const UnitSwitch* row = Find(kUnitSwitches, cap)) return ctx.enables.unit[ctx.texture.activeUnit].Has(row->bit);
  if (const GeneralSwitch* row = Find(kGeneralSwitches, cap)) return ctx.enables.Has(row->bit);
  if (const SwitchRun* run = FindRun(cap)) return (ctx.enables.*run->word & run->BitOf(cap)) != 0;
  if (const auto array = ArrBitOf(ctx, cap)) return ctx.arrays.enabledArrays.Has(*array);
  return std::nullopt;
}

// Joins the groups of every general switch in the set: kBlend with kDepthTest gives kFragment and
// kDepth. Unit switches and the runs are not covered, and an empty set gives no groups.
Flags<Dirty> DirtyGroupsOf(Flags<Enable> switches) {
  Flags<Dirty> groups;
  for (const GeneralSwitch& row : kGeneralSwitches) {
    if (switches.Has(row.bit)) groups |= row.dirty;
  }
  return groups;
}

void GLAPIENTRY glEnable(GLenum cap) { SetCapability(cap, true); }
void GLAPIENTRY glDisable(GLenum cap) { SetCapability(cap, false); }

GLboolean GLAPIENTRY glIsEnabled(GLenum cap) {
  const GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return Refuse(GL_INVALID_OPERATION, GL_FALSE);
  const std::optional<bool> value = CapabilityValue(ctx, cap);
  // An unknown capability also returns GL_FALSE, so only the recorded error tells it from one that
  // is off.
  return value ? GLboolean{*value} : Refuse(GL_INVALID_ENUM, GL_FALSE);
}

}  // namespace qm
