// The commands that describe, enable, query and lock the client arrays.
#include "core/command.h"
#include "geom/array/arrays.h"
#include "geom/array/element_fetch.h"
#include "geom/pipeline/batch.h"

namespace qm {
namespace {

// The mask arithmetic needs the texture coordinate bits of the units to be adjacent: with unit 1
// active, kTexCoord0 (0x40) becomes kTexCoord1 (0x80).
ArrayBit ActiveTexCoordBit(const GLContext& ctx) { return NthFlag(ArrayBit::kTexCoord0, ctx.arrays.clientActiveUnit); }

// Relies on the numeric order of the GL type enums, in which the byte types come first, then the
// shorts, then the four-byte types; GL_DOUBLE lies beyond those and is tested on its own. An
// unknown type still gets a size, so callers must have settled the type beforehand.
GLsizei BytesOfType(GLenum type) {
  if (type == GL_DOUBLE) return 8;
  return type <= GL_UNSIGNED_BYTE ? 1 : type <= GL_UNSIGNED_SHORT ? 2 : 4;
}

// The shared body of the pointer commands. Commands without a size argument pass the same fixed
// value for smallestSize and size, so that their size test cannot fail. All checks come before the
// first write, and a refused call leaves the array as it was.
void SetPointer(ArrayBit bit, GLint smallestSize, GLint size, GLenum type, GLsizei stride, const void* pointer) {
  GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  if (stride < 0 || size < smallestSize || size > 4) return StateSetError(GL_INVALID_VALUE);
  // The lookup also validates the type: a combination of array, type and size without a fetch
  // function is reported as a bad enum.
  const ElementFetch fetch = FindElementFetch(bit, type, size);
  if (!fetch) return StateSetError(GL_INVALID_ENUM);

  ClientArray& array = ctx.arrays.Of(bit);
  // The stride is kept as given, while the effective one resolves 0 to tightly packed elements:
  // three GL_FLOAT components give 3 * 4 = 12 bytes. The count is carried over because the core
  // commands have none to give.
  array = {pointer, size, type, stride, stride != 0 ? stride : size * BytesOfType(type), array.count, fetch};
  // The mask leaves nothing for the colour index array, which is not part of a batch, so changing
  // it causes no new fetch.
  ctx.arrays.changedArrays.Set(kBatchArrays & bit);
}

// What an EXT pointer command adds to the core one. The count is stored even if the rest then fails.
bool StoreCount(ArrayBit bit, GLsizei count) {
  // A false result makes the EXT command stop here, so the core command does not run after a
  // refusal.
  GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return Refuse(GL_INVALID_OPERATION, false);
  if (count < 0) return Refuse(GL_INVALID_VALUE, false);
  ctx.arrays.Of(bit).count = count;
  return true;
}

// The array is marked as changed even if it already had the requested setting. As with the
// pointers, the index array is masked out of the marking.
void SetArrayEnabled(GLenum array, bool enabled) {
  GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  const auto bit = ArrBitOf(ctx, array);
  if (!bit) return StateSetError(GL_INVALID_ENUM);
  ctx.arrays.enabledArrays.Assign(*bit, enabled);
  ctx.arrays.changedArrays.Set(kBatchArrays & *bit);
}

// The sizes of an interleaved format's parts, which follow one another in this order; 0 for a part that is absent.
struct InterleavedFormat {
  GLint texCoordSize;
  GLint colorSize;
  // Only colours vary in type; the other parts are floats. Where colorSize is 0 the type has no
  // effect, because the size in bytes is multiplied by 0.
  GLenum colorType;
  GLint normalSize;
  GLint vertexSize;
};

// Indexed by format - GL_V2F, so the rows must stay in the numeric order of the enums: GL_C3F_V3F
// is 4 past GL_V2F and takes the fifth row.
constexpr InterleavedFormat kInterleavedFormatTable[] = {
    {0, 0, GL_FLOAT, 0, 2},          // GL_V2F
    {0, 0, GL_FLOAT, 0, 3},          // GL_V3F
    {0, 4, GL_UNSIGNED_BYTE, 0, 2},  // GL_C4UB_V2F
    {0, 4, GL_UNSIGNED_BYTE, 0, 3},  // GL_C4UB_V3F
    {0, 3, GL_FLOAT, 0, 3},          // GL_C3F_V3F
    {0, 0, GL_FLOAT, 3, 3},          // GL_N3F_V3F
    {0, 4, GL_FLOAT, 3, 3},          // GL_C4F_N3F_V3F
    {2, 0, GL_FLOAT, 0, 3},          // GL_T2F_V3F
    {4, 0, GL_FLOAT, 0, 4},          // GL_T4F_V4F
    {2, 4, GL_UNSIGNED_BYTE, 0, 3},  // GL_T2F_C4UB_V3F
    {2, 3, GL_FLOAT, 0, 3},          // GL_T2F_C3F_V3F
    {2, 0, GL_FLOAT, 3, 3},          // GL_T2F_N3F_V3F
    {2, 4, GL_FLOAT, 3, 3},          // GL_T2F_C4F_N3F_V3F
    {4, 4, GL_FLOAT, 3, 4},          // GL_T4F_C4F_N3F_V4F
};

// A null base stays null, so that such arrays are skipped like any other without a pointer.
const void* Advance(const void* base, GLsizei bytes) {
  return base ? static_cast<const std::byte*>(base) + bytes : nullptr;
}

// An empty optional means an unknown name, whereas a null pointer is a valid answer for an array
// that was never set. Texture coordinates are answered for the active client unit.
std::optional<const void*> QueriedPointer(const GLContext& ctx, GLenum pname) {
  const ClientArrayState& arrays = ctx.arrays;
  switch (pname) {
    case GL_FEEDBACK_BUFFER_POINTER: return ctx.feedback.buffer.base;
    case GL_SELECTION_BUFFER_POINTER: return ctx.select.buffer.base;
    case GL_VERTEX_ARRAY_POINTER: return arrays.vertex.pointer;
    case GL_NORMAL_ARRAY_POINTER: return arrays.normal.pointer;
    case GL_COLOR_ARRAY_POINTER: return arrays.color.pointer;
    case GL_INDEX_ARRAY_POINTER: return arrays.index.pointer;
    case GL_TEXTURE_COORD_ARRAY_POINTER: return arrays.texCoord[arrays.clientActiveUnit].pointer;
    case GL_EDGE_FLAG_ARRAY_POINTER: return arrays.edgeFlag.pointer;
    case GL_FOG_COORDINATE_ARRAY_POINTER_EXT: return arrays.fogCoord.pointer;
    default: return std::nullopt;
  }
}

}  // namespace

// The enums from GL_VERTEX_ARRAY on run parallel to the bits: GL_EDGE_FLAG_ARRAY is 5 further and
// gives 1 << 5 = 0x20, which is kEdgeFlag. Texture coordinates sit at step 4, where ArrayBit has
// no enumerator, and depend on the active unit, so they must be caught before the range test.
std::optional<ArrayBit> ArrBitOf(const GLContext& ctx, GLenum array) {
  if (array == GL_TEXTURE_COORD_ARRAY) return ActiveTexCoordBit(ctx);
  if (array == GL_FOG_COORDINATE_ARRAY_EXT) return ArrayBit::kFogCoord;
  if (!IsInRange(array, GL_VERTEX_ARRAY, GL_EDGE_FLAG_ARRAY)) return std::nullopt;
  return NthFlag(ArrayBit::kVertex, array - GL_VERTEX_ARRAY);
}

void ArrRestoreClientState(GLContext& ctx, const ClientArrayState& saved) {
  ClientArrayState& arrays = ctx.arrays;
  arrays.vertex = saved.vertex;
  arrays.color = saved.color;
  arrays.texCoord = saved.texCoord;
  arrays.normal = saved.normal;
  arrays.edgeFlag = saved.edgeFlag;
  arrays.index = saved.index;
  arrays.enabledArrays = saved.enabledArrays;
  // The saved changedArrays is not taken over: it described the batch at the time of the save, not
  // the one held now.
  ArrMarkAllDirty(ctx);
}

void GLAPIENTRY glEnableClientState(GLenum array) { SetArrayEnabled(array, true); }
void GLAPIENTRY glDisableClientState(GLenum array) { SetArrayEnabled(array, false); }

void GLAPIENTRY glVertexPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) {
  SetPointer(ArrayBit::kVertex, 2, size, type, stride, pointer);
}

void GLAPIENTRY glColorPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) {
  SetPointer(ArrayBit::kColor, 3, size, type, stride, pointer);
}

// The unit is chosen by the client active texture at the time of the call; later changes of the
// active unit do not move the pointer.
void GLAPIENTRY glTexCoordPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) {
  SetPointer(ActiveTexCoordBit(CurrentContext()), 1, size, type, stride, pointer);
}

void GLAPIENTRY glNormalPointer(GLenum type, GLsizei stride, const void* pointer) {
  SetPointer(ArrayBit::kNormal, 3, 3, type, stride, pointer);
}

void GLAPIENTRY glIndexPointer(GLenum type, GLsizei stride, const void* pointer) {
  SetPointer(ArrayBit::kIndex, 1, 1, type, stride, pointer);
}

void GLAPIENTRY glEdgeFlagPointer(GLsizei stride, const void* pointer) {
  SetPointer(ArrayBit::kEdgeFlag, 1, 1, GL_UNSIGNED_BYTE, stride, pointer);
}

void GLAPIENTRY glFogCoordPointerEXT(GLenum type, GLsizei stride, const void* pointer) {
  SetPointer(ArrayBit::kFogCoord, 1, 1, type, stride, pointer);
}

// The count is stored first, and SetPointer then carries it into the record that it rebuilds.
void GLAPIENTRY glVertexPointerEXT(GLint size, GLenum type, GLsizei stride, GLsizei count, const void* pointer) {
  if (StoreCount(ArrayBit::kVertex, count)) glVertexPointer(size, type, stride, pointer);
}

void GLAPIENTRY glColorPointerEXT(GLint size, GLenum type, GLsizei stride, GLsizei count, const void* pointer) {
  if (StoreCount(ArrayBit::kColor, count)) glColorPointer(size, type, stride, pointer);
}

void GLAPIENTRY glTexCoordPointerEXT(GLint size, GLenum type, GLsizei stride, GLsizei count, const void* pointer) {
  if (StoreCount(ActiveTexCoordBit(CurrentContext()), count)) glTexCoordPointer(size, type, stride, pointer);
}

void GLAPIENTRY glNormalPointerEXT(GLenum type, GLsizei stride, GLsizei count, const void* pointer) {
  if (StoreCount(ArrayBit::kNormal, count)) glNormalPointer(type, stride, pointer);
}

void GLAPIENTRY glIndexPointerEXT(GLenum type, GLsizei stride, GLsizei count, const void* pointer) {
  if (StoreCount(ArrayBit::kIndex, count)) glIndexPointer(type, stride, pointer);
}

void GLAPIENTRY glEdgeFlagPointerEXT(GLsizei stride, GLsizei count, const GLboolean* pointer) {
  if (StoreCount(ArrayBit::kEdgeFlag, count)) glEdgeFlagPointer(stride, pointer);
}

// Everything is validated before the first change, then the work is handed to the ordinary
// commands. Only the active client unit receives texture coordinates.
void GLAPIENTRY glInterleavedArrays(GLenum format, GLsizei stride, const void* pointer) {
  GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  if (stride < 0) return StateSetError(GL_INVALID_VALUE);
  if (!IsInRange(format, GL_V2F, GL_T4F_C4F_N3F_V4F)) return StateSetError(GL_INVALID_ENUM);

  const auto [texCoordSize, colorSize, colorType, normalSize, vertexSize] = kInterleavedFormatTable[format - GL_V2F];
  constexpr GLsizei kFloat = sizeof(GLfloat);
  // The offsets accumulate in the order of the parts. For GL_T2F_C4UB_V3F the colour starts at 8,
  // the absent normal adds nothing at 12, the vertex starts at 12, and the packed stride is 12 +
  // 12 = 24.
  const GLsizei colorOffset = texCoordSize * kFloat;
  const GLsizei normalOffset = colorOffset + colorSize * BytesOfType(colorType);
  const GLsizei vertexOffset = normalOffset + normalSize * kFloat;
  // This must be resolved here: a 0 passed on would make each array step by the size of its own
  // part instead of the whole element.
  if (stride == 0) stride = vertexOffset + vertexSize * kFloat;

  SetArrayEnabled(GL_EDGE_FLAG_ARRAY, false);
  SetArrayEnabled(GL_INDEX_ARRAY, false);
  SetArrayEnabled(GL_TEXTURE_COORD_ARRAY, texCoordSize != 0);
  SetArrayEnabled(GL_COLOR_ARRAY, colorSize != 0);
  SetArrayEnabled(GL_NORMAL_ARRAY, normalSize != 0);
  SetArrayEnabled(GL_VERTEX_ARRAY, true);
  // Absent parts keep their earlier pointer and are merely disabled above.
  if (texCoordSize != 0) glTexCoordPointer(texCoordSize, GL_FLOAT, stride, pointer);
  if (colorSize != 0) glColorPointer(colorSize, colorType, stride, Advance(pointer, colorOffset));
  if (normalSize != 0) glNormalPointer(GL_FLOAT, stride, Advance(pointer, normalOffset));
  glVertexPointer(vertexSize, GL_FLOAT, stride, Advance(pointer, vertexOffset));
  ArrMarkAllDirty(ctx);
}

void GLAPIENTRY glGetPointerv(GLenum pname, void** params) {
  const GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  const auto pointer = QueriedPointer(ctx, pname);
  // Tests whether the name was known, not whether the pointer is null. On an error params is not
  // written.
  if (!pointer) return StateSetError(GL_INVALID_ENUM);
  *params = const_cast<void*>(*pointer);
}

void GLAPIENTRY glGetPointervEXT(GLenum pname, void** params) { glGetPointerv(pname, params); }

// A second lock is refused until the first is released; locks do not nest.
void GLAPIENTRY glLockArraysEXT(GLint first, GLsizei count) {
  GLContext& ctx = CurrentContext();
  ClientArrayState& arrays = ctx.arrays;
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  if (first < 0 || count <= 0) return StateSetError(GL_INVALID_VALUE);
  if (arrays.locked) return StateSetError(GL_INVALID_OPERATION);
  arrays.locked = true;
  arrays.lockFirst = first;
  arrays.lockCount = count;
  // The batch can hold the range only if it starts at element 0 and fits: (0, 2012) is cacheable,
  // while (0, 2013) and (1, 100) are locked without being cacheable. The cast is sound because
  // count is positive by now.
  arrays.lockCacheable = first == 0 && static_cast<uint32_t>(count) <= kBatchCapacity;
  ArrMarkAllDirty(ctx);
}

void GLAPIENTRY glUnlockArraysEXT() {
  GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx) || !ctx.arrays.locked) return StateSetError(GL_INVALID_OPERATION);
  ctx.arrays.locked = ctx.arrays.lockCacheable = false;
  // Once unlocked, the application may rewrite its arrays without any command, so what was fetched
  // under the lock can no longer stand in for them.
  VtxInvalidateBatch(ctx);
}

}  // namespace qm
