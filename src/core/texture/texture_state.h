// The texture state of a context: what each unit generates, combines and has bound, and which units are in effect.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "api/gl_enums.h"
#include "api/gl_types.h"
#include "base/vector.h"
#include "core/limits.h"

namespace qm {

struct NameTree;
struct TexObj;

enum class TexTarget : uint8_t { k1D, k2D, kProxy1D, kProxy2D, kSharedPalette };

inline constexpr std::array kTexTargets = {TexTarget::k1D, TexTarget::k2D, TexTarget::kProxy1D, TexTarget::kProxy2D,
                                           TexTarget::kSharedPalette};

// The targets that take named objects and parameters.
inline constexpr std::array kBindableTexTargets = {TexTarget::k1D, TexTarget::k2D};

constexpr bool IsProxy(TexTarget target) { return target == TexTarget::kProxy1D || target == TexTarget::kProxy2D; }

template <class T, size_t kCount = kTexTargets.size()>
struct PerTexTarget {
  constexpr T& operator[](TexTarget target) { return items[static_cast<size_t>(target)]; }
  constexpr const T& operator[](TexTarget target) const { return items[static_cast<size_t>(target)]; }

  std::array<T, kCount> items{};
};

struct TexGenRecord {
  GLenum mode = GL_EYE_LINEAR;
  Vec4 eyePlane{};  // in eye coordinates
  Vec4 objectPlane{};
};

struct TexParamBlock {
  GLenum wrapS = GL_REPEAT;
  GLenum wrapT = GL_REPEAT;
  GLenum minFilter = GL_NEAREST_MIPMAP_LINEAR;
  GLenum magFilter = GL_LINEAR;
  Color borderColor{};  // 0 to 1
  GLuint name = 0;
  float priority = 1;
};

constexpr bool IsMipmapFilter(GLenum filter) { return filter != GL_NEAREST && filter != GL_LINEAR; }

// The colour half or the alpha half of GL_COMBINE_ARB.
struct TexCombine {
  GLenum function = GL_MODULATE;
  std::array<GLenum, 3> source = {GL_TEXTURE, GL_PREVIOUS_ARB, GL_CONSTANT_ARB};
  std::array<GLenum, 3> operand = {GL_SRC_ALPHA, GL_SRC_ALPHA, GL_SRC_ALPHA};  // the last never changes
  uint32_t scale = 1;                                                          // 1, 2 or 4
};

struct TexEnvRecord {
  GLenum mode = GL_MODULATE;
  Color color{};  // 0 to 1, so that it outlasts a change of the display's depth
  float lodBias = 0;
  TexCombine rgb{.operand = {GL_SRC_COLOR, GL_SRC_COLOR, GL_SRC_ALPHA}};
  TexCombine alpha;
};

struct TexUnitState {
  // For s, t, r and q.
  std::array<TexGenRecord, 4> texGen = {
      {{GL_EYE_LINEAR, {1, 0, 0, 0}, {1, 0, 0, 0}}, {GL_EYE_LINEAR, {0, 1, 0, 0}, {0, 1, 0, 0}}, {}, {}}};
  // The parameters of the bound objects, as the queries and the attribute stack see them. Drawing reads the objects.
  PerTexTarget<TexParamBlock, kBindableTexTargets.size()> params;
  TexEnvRecord env;
};

// What GL_TEXTURE_BIT saves, besides the enables.
using TexUnitStates = std::array<TexUnitState, kMaxTextureUnits>;

// The texture that a unit samples.
struct TexInEffect {
  bool operator==(const TexInEffect&) const = default;

  TexObj* object = nullptr;         // null: the unit does not texture
  TexObj* paletteObject = nullptr;  // for colour indices, whose colorTable applies: the object or the shared palette
};

struct TexBindingSlots {
  PerTexTarget<TexObj*> bound;  // never null; each named object holds a reference
  TexInEffect inEffect;         // good only after validation
  uint32_t firstIndex = 0;      // how many lower units are in effect: the unit's set of coordinates in a vertex
};

struct TextureState {
  TexUnitState& ActiveState() { return units[activeUnit]; }
  const TexUnitState& ActiveState() const { return units[activeUnit]; }
  TexBindingSlots& ActiveSlots() { return slots[activeUnit]; }
  const TexBindingSlots& ActiveSlots() const { return slots[activeUnit]; }

  uint32_t activeUnit = 0;
  TexUnitStates units;
  std::array<TexBindingSlots, kMaxTextureUnits> slots;

  // Set by ValidateTextureUnits. In feedback mode unit 0 counts, although it has no texture.
  uint32_t unitsInEffectMask = 0;
  uint32_t unitsInEffectCount = 0;
  std::array<uint32_t, kMaxTextureUnits> unitsInEffect{};

  NameTree* nameTree = nullptr;           // shared by contexts that share lists
  PerTexTarget<TexObj*> defaultTextures;  // the objects of name 0

  bool holdsSharedTable = false;
  uint32_t blocksFreedSeen = 0;  // see TexBlocksWereFreed
};

}  // namespace qm
