// The commands that draw from the client arrays, or record their elements in a display list.
#include "core/command.h"
#include "dlist/record.h"
#include "geom/array/arrays.h"
#include "geom/array/fetch_batch.h"
#include "geom/pipeline/batch.h"
#include "geom/pipeline/submit.h"
#include "geom/prim/strips.h"
#include "geom/prim/walk.h"
#include "geom/vertex/begin_end.h"
#include "icd/access.h"
#include "icd/command_buffer.h"

namespace qm {
namespace {

// Recording takes the colour index array as well, which the immediate draws leave out.
constexpr Flags<ArrayBit> kCompiledArrays = kBatchArrays | ArrayBit::kIndex;

// Issues array elements as attribute and vertex commands. Which arrays take part is settled once, for a whole draw.
class ElementIssuer {
 public:
  // Pointers, strides and fetch routines are copied here, so an issuer does not notice a later
  // change of the client arrays and should not outlive the draw it was made for.
  ElementIssuer(GLContext& ctx, Flags<ArrayBit> wanted) : ctx_(ctx), enabled_(ctx.arrays.enabledArrays & wanted) {
    // The vertex comes last, so that it takes the attributes just set.
    Add<ArrayBit::kNormal, ArrayBit::kColor, ArrayBit::kTexCoord0, ArrayBit::kTexCoord1, ArrayBit::kIndex,
        ArrayBit::kEdgeFlag, ArrayBit::kFogCoord, ArrayBit::kVertex>();
  }

  // The fetch routines call through the context's live dispatch table, so the same loop draws or
  // records, depending on the table in force. The index is not checked against any range.
  void Issue(std::ptrdiff_t index) const {
    for (unsigned i = 0; i < count_; ++i) streams_[i].fetch(ctx_, streams_[i].first + index * streams_[i].stride);
  }

  template <class Indices>
  void IssueAll(Indices indices, uint32_t count) const {
    for (uint32_t i = 0; i < count; ++i) Issue(static_cast<std::ptrdiff_t>(indices[i]));
  }

 private:
  // The comma fold runs from left to right, so the streams are stored, and later issued, in the
  // order of the template arguments.
  template <ArrayBit... kBits>
  void Add() {
    ((enabled_.Has(kBits) ? Add(ctx_.arrays.Of(kBits)) : void()), ...);
  }

  // An enabled array with a null pointer gets no stream, and its attribute keeps the current
  // value.
  void Add(const ClientArray& array) {
    if (array.pointer)
      streams_[count_++] = {array.fetch, static_cast<const std::byte*>(array.pointer), array.effectiveStride};
  }

  struct Stream {
    ElementFetch fetch;
    const std::byte* first;
    std::ptrdiff_t stride;
  };

  GLContext& ctx_;
  const Flags<ArrayBit> enabled_;
  // One slot for each of the eight arrays named in the constructor; another array there needs
  // another slot here.
  std::array<Stream, 8> streams_;
  unsigned count_ = 0;
};

template <class Indices>
void DrawImmediate(const ElementIssuer& issuer, GLenum mode, Indices indices, uint32_t count) {
  glBegin(mode);
  issuer.IssueAll(indices, count);
  glEnd();
}

// Played inside another primitive, the draw is refused whole, as it is at once.
template <class Indices>
void CompilePrimitive(GLContext& ctx, GLenum mode, Indices indices, GLsizei count) {
  // The guard lives until the closing brace and so spans the whole recorded primitive. If it tests
  // false, nothing is issued.
  if (const ListOwnPrimitive primitive{ctx}) {
    ctx.dispatch.live.glBegin(mode);
    ElementIssuer(ctx, kCompiledArrays).IssueAll(indices, static_cast<uint32_t>(count));
    ctx.dispatch.live.glEnd();
  }
}

void ArrDrawTrianglesAsStrips(GLContext& ctx, uint32_t count, const uint32_t* indices) {
  // One issuer serves all the strips, so the arrays are looked up once however many strips come
  // out.
  const ElementIssuer issuer(ctx, kBatchArrays);
  JoinIntoStrips(
      indices, count, ctx.batch.buffers->stripBuffer, KeepEveryTriangle,
      [&](const uint32_t* strip, uint32_t length) { DrawImmediate(issuer, GL_TRIANGLE_STRIP, strip, length); });
}

void ArrDrawElementsImmediate(GLContext& ctx, GLenum mode, uint32_t count, const uint32_t* indices) {
  if (mode == GL_TRIANGLES) return ArrDrawTrianglesAsStrips(ctx, count, indices);
  DrawImmediate(ElementIssuer(ctx, kBatchArrays), mode, indices, count);
}

// Without a branch for each index: one that is too large sets the top bit of itself or of the difference.
bool AllBelow(const uint32_t* indices, uint32_t count, uint32_t limit) {
  // Eight separate accumulators keep the lanes independent of each other, which lets the loop be
  // vectorised. The up to seven indices left over are handled after it.
  constexpr uint32_t kGroup = 8;
  // With a limit of 100, index 99 gives 0 and index 100 gives 99 - 100, which wraps and sets the
  // top bit. Index 0x80000064 wraps to 0x7FFFFFFF, with the top bit clear, which is why the index
  // itself is also merged in. A limit of 0 makes last 0xFFFFFFFF, and every index fails.
  const uint32_t last = limit - 1;
  std::array<uint32_t, kGroup> lanes{};
  for (; count >= kGroup; count -= kGroup, indices += kGroup)
    for (uint32_t lane = 0; lane < kGroup; ++lane) lanes[lane] |= indices[lane] | (last - indices[lane]);
  uint32_t bits = 0;
  for (const uint32_t lane : lanes) bits |= lane;
  for (uint32_t i = 0; i < count; ++i) bits |= indices[i] | (last - indices[i]);
  // Read as signed, the merged word is negative if any index was too large. An empty list passes.
  return static_cast<int32_t>(bits) >= 0;
}

// Whether the batch holds the locked range, fetched now if need be, and these indices stay inside it.
bool ReadyFromLockedRange(GLContext& ctx, const uint32_t* indices, uint32_t count) {
  ClientArrayState& arrays = ctx.arrays;
  if (!arrays.lockCacheable || !AllBelow(indices, count, static_cast<uint32_t>(arrays.lockCount))) return false;
  // On failure the flag is cleared, so that later draws go straight to issuing elements instead of
  // trying the fetch again, until the flag is set anew.
  if (ArrFetchBatch(ctx)) return true;
  arrays.lockCacheable = false;
  VtxInvalidateBatch(ctx);
  return false;
}

void DrawWideIndices(GLContext& ctx, GLenum mode, uint32_t count, const uint32_t* indices) {
  // The class is set ahead of validation, so that validation works with the class of this draw.
  PrimSetClass(ctx, PrimClassOf(mode));
  if (!ValidateForCommand(ctx)) return;
  if (RenderAccess access{ctx}) {
    if (ReadyFromLockedRange(ctx, indices, count))
      VtxSubmitIndexed(ctx, mode, count, indices);
    else
      ArrDrawElementsImmediate(ctx, mode, count, indices);
  }
}

bool CheckRangeAndMode(GLenum mode, GLint first, GLsizei count) {
  // A negative value is reported before a bad mode when both are wrong.
  if (first < 0 || count < 0) return Refuse(GL_INVALID_VALUE, false);
  return IsPrimitiveMode(mode) || Refuse(GL_INVALID_ENUM, false);
}

}  // namespace

void GLAPIENTRY glArrayElement(GLint index) { ElementIssuer(CurrentContext(), kBatchArrays).Issue(index); }
void GLAPIENTRY glArrayElementEXT(GLint index) { glArrayElement(index); }

void GLAPIENTRY glDrawArrays(GLenum mode, GLint first, GLsizei count) {
  GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  // The arguments are checked before an empty draw returns, so a bad mode is an error even with a
  // count of 0.
  if (!CheckRangeAndMode(mode, first, count) || count == 0) return;
  // With the class set here, glBegin does not bind the texture of attenuated points.
  PrimSetClass(ctx, PrimClassOf(mode));
  DrawImmediate(ElementIssuer(ctx, kBatchArrays), mode, Run{static_cast<uint32_t>(first)},
                static_cast<uint32_t>(count));
}

void GLAPIENTRY glDrawArraysEXT(GLenum mode, GLint first, GLsizei count) { glDrawArrays(mode, first, count); }

void GLAPIENTRY glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
  GLContext& ctx = CurrentContext();
  if (!HardwareBoundFlag()) return;
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  if (!IsPrimitiveMode(mode)) return StateSetError(GL_INVALID_ENUM);
  if (count < 0) return StateSetError(GL_INVALID_VALUE);
  const auto length = static_cast<uint32_t>(count);
  // Too few vertices for one primitive, a count of 0 among them, end the call without an error.
  if (length < PrimMinimumVertices(mode)) return;

  // Of the index types, GL_UNSIGNED_INT alone can use the processed locked range or be joined into
  // strips; the narrower ones are issued element by element.
  if (type == GL_UNSIGNED_INT)
    DrawWideIndices(ctx, mode, length, static_cast<const GLuint*>(indices));
  else if (type == GL_UNSIGNED_SHORT)
    DrawImmediate(ElementIssuer(ctx, kBatchArrays), mode, static_cast<const GLushort*>(indices), length);
  else if (type == GL_UNSIGNED_BYTE)
    DrawImmediate(ElementIssuer(ctx, kBatchArrays), mode, static_cast<const GLubyte*>(indices), length);
}

// No recording code is needed here, as the element's attribute commands go through the live table.
void GLAPIENTRY ListCompileArrayElement(GLint index) { glArrayElement(index); }

void GLAPIENTRY ListCompileDrawArrays(GLenum mode, GLint first, GLsizei count) {
  GLContext& ctx = CurrentContext();
  // A count of 0 is let through, so an empty primitive is still recorded. The arrays are read now,
  // and the list does not depend on their later contents.
  if (!ValidateForCommand(ctx) || !CheckRangeAndMode(mode, first, count)) return;
  CompilePrimitive(ctx, mode, Run{static_cast<uint32_t>(first)}, count);
}

void GLAPIENTRY ListCompileDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
  GLContext& ctx = CurrentContext();
  // There is no first element to check, so 0 stands in for it.
  if (!ValidateForCommand(ctx) || !CheckRangeAndMode(mode, 0, count)) return;
  switch (type) {
    case GL_UNSIGNED_INT: return CompilePrimitive(ctx, mode, static_cast<const GLuint*>(indices), count);
    case GL_UNSIGNED_SHORT: return CompilePrimitive(ctx, mode, static_cast<const GLushort*>(indices), count);
    case GL_UNSIGNED_BYTE: return CompilePrimitive(ctx, mode, static_cast<const GLubyte*>(indices), count);
    default: return StateSetError(GL_INVALID_ENUM);
  }
}

}  // namespace qm
