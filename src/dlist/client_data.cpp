// The compile entries that capture pixel rectangles, control points and other arrays of the client's.
#include "dlist/compile_entries.h"
#include "dlist/image_record.h"
#include "geom/eval/eval_map.h"
#include "soft/pixel/pixel.h"

namespace qm {
namespace {

// The stride counts values of T, not bytes, and must span at least one point: with three
// components 3 passes and 2 fails. A range that runs backwards is allowed, but an empty one is
// not, since evaluation divides by its length.
template <class T>
bool IsGoodAxis(int components, T from, T to, GLint stride, GLint order) {
  return order >= 1 && order <= kMaxEvalOrder && stride >= components && from != to;
}

// Whether the target has the right dimension is left to the command that the record runs.
template <class T>
void CompileMap1(GLenum target, T u1, T u2, GLint stride, GLint order, const T* points) {
  const int k = EvalMapComponents(target);
  if (k < 0) return ListRecordError(GL_INVALID_ENUM);
  if (!IsGoodAxis(k, u1, u2, stride, order)) return ListRecordError(GL_INVALID_VALUE);
  // The points are gathered now, because the client may change its array after the call. The
  // filling routine can therefore capture by reference, while the one that replays outlives this
  // call and holds copies.
  ListRecordWithData(
      ListDataSize(EvalMap1Size(k, order), sizeof(GLfloat)),
      [&](void* packed) { EvalCopyPoints1(k, order, stride, points, static_cast<GLfloat*>(packed)); },
      [=](GLContext& ctx, const void* packed) {
        // The stride is now k, not the client's: points of three components given with stride 5
        // lie 3 floats apart in the record.
        ctx.dispatch.live.glMap1f(target, u1, u2, k, order, static_cast<const GLfloat*>(packed));
      });
}

template <class T>
void CompileMap2(GLenum target, T u1, T u2, GLint ustride, GLint uorder, T v1, T v2, GLint vstride, GLint vorder,
                 const T* points) {
  const int k = EvalMapComponents(target);
  if (k < 0) return ListRecordError(GL_INVALID_ENUM);
  if (!IsGoodAxis(k, u1, u2, ustride, uorder) || !IsGoodAxis(k, v1, v2, vstride, vorder)) {
    return ListRecordError(GL_INVALID_VALUE);
  }
  ListRecordWithData(
      ListDataSize(EvalMap2Size(k, uorder, vorder), sizeof(GLfloat)),
      [&](void* packed) {
        EvalCopyPoints2(k, uorder, vorder, ustride, vstride, points, static_cast<GLfloat*>(packed));
      },
      [=](GLContext& ctx, const void* packed) {
        // In the packed points v runs fastest. With k = 3, uorder = 2 and vorder = 4, the strides
        // are 12 for u and 3 for v, so point (1, 2) starts at float 18.
        ctx.dispatch.live.glMap2f(target, u1, u2, k * vorder, uorder, v1, v2, k, vorder,
                                  static_cast<const GLfloat*>(packed));
      });
}

// Only a negative size is refused here, before it is used to work out a data size. Other checks of
// the map and size fall to the live command when the record runs. kEntry has to be the entry that
// takes values of type T, as the copy is passed on unconverted.
template <auto kEntry, class T>
void CompilePixelMap(GLenum map, GLsizei size, const T* values) {
  if (size < 0) return ListRecordError(GL_INVALID_VALUE);
  ListRecordWithCopy(values, ListDataSize(size, sizeof(T)), [=](GLContext& ctx, const void* copy) {
    (ctx.dispatch.live.*kEntry)(map, size, static_cast<const T*>(copy));
  });
}

}  // namespace

void GLAPIENTRY ListCompileBitmap(GLsizei width, GLsizei height, GLfloat xorig, GLfloat yorig, GLfloat xmove,
                                  GLfloat ymove, const GLubyte* bitmap) {
  // Zero is let through: an empty bitmap is the usual way to move the raster position without
  // drawing.
  if (width < 0 || height < 0) return ListRecordError(GL_INVALID_VALUE);
  const BitmapDesc desc{width, height, xorig, yorig, xmove, ymove};
  ListRecordWithImage({width, height, GL_COLOR_INDEX, GL_BITMAP, bitmap}, [desc](GLContext& ctx, const void* bits) {
    PixBitmapExec(ctx, desc, static_cast<const GLubyte*>(bits), /*packed=*/true);
  });
}

void GLAPIENTRY ListCompilePolygonStipple(const GLubyte* mask) {
  const ClientImage image{kPolygonStippleSide, kPolygonStippleSide, GL_COLOR_INDEX, GL_BITMAP, mask};
  ListRecordWithImage(image, [](GLContext& ctx, const void* pattern) {
    // This can be known only when the record runs, since the list may be called between glBegin
    // and glEnd.
    if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
    std::memcpy(ctx.polygonStipple.data(), pattern, ctx.polygonStipple.size());
    // Has to follow the copy, so that it works from the new pattern.
    SwPackStipple(ctx);
  });
}

void GLAPIENTRY ListCompileDrawPixels(GLsizei width, GLsizei height, GLenum format, GLenum type, const void* pixels) {
  const ClientImage image{width, height, format, type, pixels};
  // The format is judged while compiling; if the image is not accepted, no drawing record is made.
  if (!ListAcceptImage(image, PixIsColorFormat(format) || PixIsIndexFormat(format) || format == GL_DEPTH_COMPONENT))
    return;
  ListRecordWithImage(image, [=](GLContext& ctx, const void* packed) {
    PixDrawPixelsExec(ctx, width, height, format, type, packed, /*packed=*/true);
  });
}

void GLAPIENTRY ListCompileMap1f(GLenum target, GLfloat u1, GLfloat u2, GLint stride, GLint order,
                                 const GLfloat* points) {
  CompileMap1(target, u1, u2, stride, order, points);
}

// With T as GLdouble the range is compared in double precision. The points are stored as floats,
// and the record replays through glMap1f.
void GLAPIENTRY ListCompileMap1d(GLenum target, GLdouble u1, GLdouble u2, GLint stride, GLint order,
                                 const GLdouble* points) {
  CompileMap1(target, u1, u2, stride, order, points);
}

void GLAPIENTRY ListCompileMap2f(GLenum target, GLfloat u1, GLfloat u2, GLint ustride, GLint uorder, GLfloat v1,
                                 GLfloat v2, GLint vstride, GLint vorder, const GLfloat* points) {
  CompileMap2(target, u1, u2, ustride, uorder, v1, v2, vstride, vorder, points);
}

void GLAPIENTRY ListCompileMap2d(GLenum target, GLdouble u1, GLdouble u2, GLint ustride, GLint uorder, GLdouble v1,
                                 GLdouble v2, GLint vstride, GLint vorder, const GLdouble* points) {
  CompileMap2(target, u1, u2, ustride, uorder, v1, v2, vstride, vorder, points);
}

void GLAPIENTRY ListCompilePixelMapfv(GLenum map, GLsizei size, const GLfloat* values) {
  CompilePixelMap<&DispatchTable::glPixelMapfv>(map, size, values);
}

void GLAPIENTRY ListCompilePixelMapuiv(GLenum map, GLsizei size, const GLuint* values) {
  CompilePixelMap<&DispatchTable::glPixelMapuiv>(map, size, values);
}

void GLAPIENTRY ListCompilePixelMapusv(GLenum map, GLsizei size, const GLushort* values) {
  CompilePixelMap<&DispatchTable::glPixelMapusv>(map, size, values);
}

void GLAPIENTRY ListCompilePrioritizeTextures(GLsizei n, const GLuint* textures, const GLclampf* priorities) {
  // Must come first: a negative n would turn into a huge size in the copies below.
  if (n < 0) return ListRecordError(GL_INVALID_VALUE);
  ListRecordWithData(
      ListDataSize(n, sizeof(GLuint) + sizeof(GLclampf)),
      [&](void* data) {
        auto* names = static_cast<GLuint*>(data);
        std::memcpy(names, textures, n * sizeof(GLuint));
        // Both arrays share one block, the priorities right behind the names. For n = 3 the names
        // take bytes 0 to 11 and the priorities 12 to 23. The replaying routine finds them again
        // as names + n, so the two must agree on this layout.
        std::memcpy(names + n, priorities, n * sizeof(GLclampf));
      },
      [n](GLContext& ctx, const void* data) {
        const auto* names = static_cast<const GLuint*>(data);
        ctx.dispatch.live.glPrioritizeTextures(n, names, reinterpret_cast<const GLclampf*>(names + n));
      });
}

}  // namespace qm
