// The commands that set the current attributes other than the colour, and those that select a texture unit. All are
// legal between glBegin and glEnd.
#include <optional>

#include "core/command.h"
#include "geom/vertex/components.h"

namespace qm {
namespace {

// The subtraction is unsigned, so a target below `first` wraps to a huge number and the single
// comparison rejects both ends. With GL_TEXTURE0_ARB at 0x84C0, a target of 0x84BF gives
// 0xFFFFFFFF.
std::optional<unsigned> UnitFrom(GLenum first, GLenum target) {
  if (target - first >= kMaxTextureUnits) return std::nullopt;
  return target - first;
}

// On a bad target the error is recorded and `selected` keeps its value.
void SelectUnit(GLenum first, GLenum target, uint32_t& selected) {
  const auto unit = UnitFrom(first, target);
  if (!unit) return StateSetError(GL_INVALID_ENUM);
  selected = *unit;
}

// Notes that an attribute is about to be set.
QM_INLINE CurrentAttribs& Setting(Attrib attrib) {
  // glBegin empties this set, so during a primitive a bit means that the attribute was given
  // inside it. AdjustVertexFormat relies on that: without the colour bit, an unlit primitive is
  // drawn with one constant colour.
  CurrentAttribs& current = CurrentContext().current;
  current.currentAttribDirty.Set(attrib);
  return current;
}

template <class T>
QM_INLINE void SetNormal(T x, T y, T z) {
  // Integers are scaled by their type's range, so a GLbyte of 127 becomes 1. The vector is stored
  // at the length given, without normalising it here.
  Setting(Attrib::kNormal).normal = {Normalized(x), Normalized(y), Normalized(z)};
}

template <unsigned kSize>
QM_INLINE void SetTexCoord(unsigned unit, const Vec4& coords) {
  // The dirty bit and the array element both come from `unit`, which must already be below
  // kMaxTextureUnits.
  Setting(NthFlag(Attrib::kTexCoord0, unit)).texCoord[unit] = coords;
  // The shorter forms fill q with 1 and need no note. A four-component call is noted even if its q
  // is 1, and AdjustVertexFormat then widens the format's texture coordinates if it has any.
  if constexpr (kSize == 4) CurrentContext().batch.positionSizeBits.Set(NthFlag(SizeBit::kTexCoord4Unit0, unit));
}

template <unsigned kSize>
QM_INLINE void SetMultiTexCoord(GLenum target, const Vec4& coords) {
  // The two extensions number the same units from different bases, so the ARB range is tried first
  // and then the SGIS one. A target in neither range leaves the current coordinates alone.
  auto unit = UnitFrom(GL_TEXTURE0_ARB, target);
  if (!unit) unit = UnitFrom(GL_TEXTURE0_SGIS, target);
  if (!unit) return StateSetError(GL_INVALID_ENUM);
  SetTexCoord<kSize>(*unit, coords);
}

}  // namespace

void GLAPIENTRY glActiveTextureARB(GLenum texture) {
  SelectUnit(GL_TEXTURE0_ARB, texture, CurrentContext().texture.activeUnit);
}

// Shares `activeUnit` with glActiveTextureARB, so whichever was called last decides.
void GLAPIENTRY glSelectTextureSGIS(GLenum target) {
  SelectUnit(GL_TEXTURE0_SGIS, target, CurrentContext().texture.activeUnit);
}

// The client unit is kept with the array state, apart from `activeUnit`, so selecting one leaves
// the other as it was.
void GLAPIENTRY glClientActiveTextureARB(GLenum texture) {
  SelectUnit(GL_TEXTURE0_ARB, texture, CurrentContext().arrays.clientActiveUnit);
}

void GLAPIENTRY glEdgeFlag(GLboolean flag) { Setting(Attrib::kEdgeFlag).edgeFlag = flag; }
void GLAPIENTRY glEdgeFlagv(const GLboolean* flag) { glEdgeFlag(*flag); }

void GLAPIENTRY glFogCoordfEXT(GLfloat coord) { Setting(Attrib::kFogCoord).fogCoord = coord; }
void GLAPIENTRY glFogCoorddEXT(GLdouble coord) { glFogCoordfEXT(static_cast<float>(coord)); }
void GLAPIENTRY glFogCoordfvEXT(const GLfloat* coord) { glFogCoordfEXT(*coord); }
void GLAPIENTRY glFogCoorddvEXT(const GLdouble* coord) { glFogCoorddEXT(*coord); }

// An index raises the colour's dirty bit but leaves both forms of the RGBA colour untouched.
#define QM_INDEX_ENTRIES(t, T)                                                                    \
  void GLAPIENTRY glIndex##t(T c) { Setting(Attrib::kColor).colorIndex = static_cast<float>(c); } \
  void GLAPIENTRY glIndex##t##v(const T* c) { glIndex##t(*c); }

QM_INDEX_ENTRIES(ub, GLubyte)
QM_INDEX_ENTRIES(s, GLshort)
QM_INDEX_ENTRIES(i, GLint)
QM_INDEX_ENTRIES(f, GLfloat)
QM_INDEX_ENTRIES(d, GLdouble)

#define QM_NORMAL_ENTRIES(t, T)                                       \
  void GLAPIENTRY glNormal3##t(T x, T y, T z) { SetNormal(x, y, z); } \
  void GLAPIENTRY glNormal3##t##v(const T* n) { SetNormal(n[0], n[1], n[2]); }

QM_NORMAL_ENTRIES(b, GLbyte)
QM_NORMAL_ENTRIES(s, GLshort)
QM_NORMAL_ENTRIES(i, GLint)
QM_NORMAL_ENTRIES(f, GLfloat)
QM_NORMAL_ENTRIES(d, GLdouble)

// glTexCoord<n><type> and glMultiTexCoord<n><type>ARB with their vector forms. glTexCoord always means unit 0.
#define QM_TEX_COORD_ENTRIES_OF_SIZE(n, type, T, arguments, ...)                                                     \
  void GLAPIENTRY glTexCoord##n##type(__VA_ARGS__) { SetTexCoord<n>(0, ToVec4 arguments); }                          \
  void GLAPIENTRY glTexCoord##n##type##v(const T* c) { SetTexCoord<n>(0, ToVec4<n>(c)); }                            \
  void GLAPIENTRY glMultiTexCoord##n##type##ARB(GLenum u, __VA_ARGS__) { SetMultiTexCoord<n>(u, ToVec4 arguments); } \
  void GLAPIENTRY glMultiTexCoord##n##type##vARB(GLenum u, const T* c) { SetMultiTexCoord<n>(u, ToVec4<n>(c)); }

#define QM_TEX_COORD_ENTRIES(type, T)                                \
  QM_TEX_COORD_ENTRIES_OF_SIZE(1, type, T, (s), T s)                 \
  QM_TEX_COORD_ENTRIES_OF_SIZE(2, type, T, (s, t), T s, T t)         \
  QM_TEX_COORD_ENTRIES_OF_SIZE(3, type, T, (s, t, r), T s, T t, T r) \
  QM_TEX_COORD_ENTRIES_OF_SIZE(4, type, T, (s, t, r, q), T s, T t, T r, T q)

QM_TEX_COORD_ENTRIES(s, GLshort)
QM_TEX_COORD_ENTRIES(i, GLint)
QM_TEX_COORD_ENTRIES(f, GLfloat)
QM_TEX_COORD_ENTRIES(d, GLdouble)

}  // namespace qm
