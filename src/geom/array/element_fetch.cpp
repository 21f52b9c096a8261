/*
 * Maps an array kind, component type and size to a routine that loads one element and passes it to
 * the matching attribute command. A template generates the routines, and constexpr tables, one for
 * each kind and texture unit, list them. FindElementFetch picks the table and searches it for an
 * exact match. The routine found looks up its command in the live dispatch table at each call, so
 * it stays valid when that table's entries change.
 */
#include "geom/array/element_fetch.h"

#include <span>

#include "core/context.h"
#include "geom/vertex/components.h"

namespace qm {
namespace {

// kEntry is a member pointer, resolved against the live table at the time of the call. kTarget is
// empty except for texture coordinates, where it puts the unit before the data. The command
// receives LoadElement's result and not the client address, which may be misaligned.
template <class T, unsigned kSize, auto kEntry, auto... kTarget>
void Fetch(GLContext& ctx, const std::byte* element) {
  (ctx.dispatch.live.*kEntry)(kTarget..., LoadElement<T, kSize>(element).data());
}

struct FetchRow {
  GLenum type;
  GLint size;
  ElementFetch fetch;
};

// The type key comes from T, so it cannot disagree with what is loaded. The compiler does not
// compare kSize with the command, however: glVertex2fv in a row of size 3 would build and drop a
// component.
template <class T, unsigned kSize, auto kEntry, auto... kTarget>
constexpr FetchRow kRow{kGlTypeOf<T>, kSize, Fetch<T, kSize, kEntry, kTarget...>};

using D = DispatchTable;

constexpr FetchRow kVertexFetches[] = {
    kRow<GLfloat, 2, &D::glVertex2fv>,  kRow<GLfloat, 3, &D::glVertex3fv>,  kRow<GLfloat, 4, &D::glVertex4fv>,
    kRow<GLshort, 2, &D::glVertex2sv>,  kRow<GLshort, 3, &D::glVertex3sv>,  kRow<GLshort, 4, &D::glVertex4sv>,
    kRow<GLint, 2, &D::glVertex2iv>,    kRow<GLint, 3, &D::glVertex3iv>,    kRow<GLint, 4, &D::glVertex4iv>,
    kRow<GLdouble, 2, &D::glVertex2dv>, kRow<GLdouble, 3, &D::glVertex3dv>, kRow<GLdouble, 4, &D::glVertex4dv>,
};

// Normals have three components, so a lookup has to pass 3 as the size.
constexpr FetchRow kNormalFetches[] = {
    kRow<GLfloat, 3, &D::glNormal3fv>, kRow<GLbyte, 3, &D::glNormal3bv>,   kRow<GLshort, 3, &D::glNormal3sv>,
    kRow<GLint, 3, &D::glNormal3iv>,   kRow<GLdouble, 3, &D::glNormal3dv>,
};

constexpr FetchRow kColorFetches[] = {
    kRow<GLubyte, 3, &D::glColor3ubv>,  kRow<GLubyte, 4, &D::glColor4ubv>, kRow<GLfloat, 3, &D::glColor3fv>,
    kRow<GLfloat, 4, &D::glColor4fv>,   kRow<GLbyte, 3, &D::glColor3bv>,   kRow<GLbyte, 4, &D::glColor4bv>,
    kRow<GLshort, 3, &D::glColor3sv>,   kRow<GLshort, 4, &D::glColor4sv>,  kRow<GLushort, 3, &D::glColor3usv>,
    kRow<GLushort, 4, &D::glColor4usv>, kRow<GLint, 3, &D::glColor3iv>,    kRow<GLint, 4, &D::glColor4iv>,
    kRow<GLuint, 3, &D::glColor3uiv>,   kRow<GLuint, 4, &D::glColor4uiv>,  kRow<GLdouble, 3, &D::glColor3dv>,
    kRow<GLdouble, 4, &D::glColor4dv>,
};

constexpr FetchRow kIndexFetches[] = {
    kRow<GLubyte, 1, &D::glIndexubv>, kRow<GLshort, 1, &D::glIndexsv>,  kRow<GLint, 1, &D::glIndexiv>,
    kRow<GLfloat, 1, &D::glIndexfv>,  kRow<GLdouble, 1, &D::glIndexdv>,
};

// The fetch signature has no room for a unit, so each unit gets its own instances with the unit
// compiled in. Four types by four sizes make the 16 rows.
template <GLenum kUnit>
constexpr FetchRow kTexCoordFetches[16] = {
    kRow<GLfloat, 1, &D::glMultiTexCoord1fvARB, kUnit>,  kRow<GLfloat, 2, &D::glMultiTexCoord2fvARB, kUnit>,
    kRow<GLfloat, 3, &D::glMultiTexCoord3fvARB, kUnit>,  kRow<GLfloat, 4, &D::glMultiTexCoord4fvARB, kUnit>,
    kRow<GLshort, 1, &D::glMultiTexCoord1svARB, kUnit>,  kRow<GLshort, 2, &D::glMultiTexCoord2svARB, kUnit>,
    kRow<GLshort, 3, &D::glMultiTexCoord3svARB, kUnit>,  kRow<GLshort, 4, &D::glMultiTexCoord4svARB, kUnit>,
    kRow<GLint, 1, &D::glMultiTexCoord1ivARB, kUnit>,    kRow<GLint, 2, &D::glMultiTexCoord2ivARB, kUnit>,
    kRow<GLint, 3, &D::glMultiTexCoord3ivARB, kUnit>,    kRow<GLint, 4, &D::glMultiTexCoord4ivARB, kUnit>,
    kRow<GLdouble, 1, &D::glMultiTexCoord1dvARB, kUnit>, kRow<GLdouble, 2, &D::glMultiTexCoord2dvARB, kUnit>,
    kRow<GLdouble, 3, &D::glMultiTexCoord3dvARB, kUnit>, kRow<GLdouble, 4, &D::glMultiTexCoord4dvARB, kUnit>,
};

constexpr FetchRow kFogCoordFetches[] = {kRow<GLfloat, 1, &D::glFogCoordfvEXT>, kRow<GLdouble, 1, &D::glFogCoorddvEXT>};
// GLboolean is the same C type as GLubyte, so this row is keyed by the GL type of an unsigned
// byte.
constexpr FetchRow kEdgeFlagFetches[] = {kRow<GLboolean, 1, &D::glEdgeFlagv>};

std::span<const FetchRow> FetchesOf(ArrayBit array) {
  switch (array) {
    case ArrayBit::kVertex: return kVertexFetches;
    case ArrayBit::kNormal: return kNormalFetches;
    case ArrayBit::kColor: return kColorFetches;
    case ArrayBit::kIndex: return kIndexFetches;
    case ArrayBit::kEdgeFlag: return kEdgeFlagFetches;
    case ArrayBit::kTexCoord0: return kTexCoordFetches<GL_TEXTURE0_ARB>;
    case ArrayBit::kTexCoord1: return kTexCoordFetches<GL_TEXTURE1_ARB>;
    case ArrayBit::kFogCoord: return kFogCoordFetches;
  }
  // Reached for a value that is not a single known bit; the empty span makes the lookup return
  // null.
  return {};
}

}  // namespace

ElementFetch FindElementFetch(ArrayBit array, GLenum type, GLint size) {
  for (const FetchRow& row : FetchesOf(array))
    if (row.type == type && row.size == size) return row.fetch;
  return nullptr;
}

}  // namespace qm
