// glCallList and glCallLists, at once and as records. A call leaves the vertex batch alone: records reach it only
// through the routines that the immediate commands use, which keep its flags themselves.
#include <concepts>

#include "base/rounding.h"
#include "dlist/compile_entries.h"
#include "dlist/list_object.h"

namespace qm {
namespace {

// This many names are looked up before the first of their lists runs.
constexpr unsigned kNamesPerBatch = 256;

// An element of GL_2_BYTES, GL_3_BYTES or GL_4_BYTES.
template <size_t kBytes>
using BigEndian = std::array<GLubyte, kBytes>;

template <size_t kBytes>
GLuint NameOffset(BigEndian<kBytes> element) {
  GLuint offset = 0;
  for (const GLubyte byte : element) offset = offset << 8 | byte;
  return offset;
}

GLuint NameOffset(GLfloat element) { return static_cast<GLuint>(RoundToInt64(element)); }
GLuint NameOffset(std::integral auto element) { return static_cast<GLuint>(element); }

template <class Element>
void ReadNames(const std::byte* elements, unsigned count, GLuint base, GLuint* names) {
  for (unsigned i = 0; i < count; ++i) {
    Element element;
    std::memcpy(&element, elements + i * sizeof element, sizeof element);
    names[i] = base + NameOffset(element);
  }
}

struct NameType {
  size_t bytes;
  void (*read)(const std::byte* elements, unsigned count, GLuint base, GLuint* names);
};

template <class... Elements>
constexpr std::array kNameTypesOf{NameType{sizeof(Elements), ReadNames<Elements>}...};

// From GL_BYTE to GL_4_BYTES.
constexpr auto kNameTypes =
    kNameTypesOf<GLbyte, GLubyte, GLshort, GLushort, GLint, GLuint, GLfloat, BigEndian<2>, BigEndian<3>, BigEndian<4>>;

GLenum CallListsCheckArgs(GLsizei n, GLenum type) {
  if (n < 0) return GL_INVALID_VALUE;
  return IsInRange(type, GL_BYTE, GL_4_BYTES) ? GL_NO_ERROR : GL_INVALID_ENUM;
}

// Runs lists that were looked up, null where a name had none, and drops their references.
void RunAndRelease(GLContext& ctx, std::span<NamedObject*> lists) {
  ++ctx.lists.listNesting;
  for (NamedObject* list : lists) {
    if (list) ListRun(ctx, static_cast<ListObject&>(*list));
  }
  --ctx.lists.listNesting;
  for (NamedObject* list : lists) {
    if (list) NameRelease(ctx, *list);
  }
}

// Once the limit is hit, the depth is raised so far that no return brings it back under the limit. The rest of the
// outermost call then runs no further list, which keeps a list that calls itself twice from running for ever.
bool MayNest(ListState& lists) {
  if (lists.listNesting < kMaxListNesting) return true;
  lists.listNesting = 2 * kMaxListNesting;
  return false;
}

void ListCallListRun(GLContext& ctx, GLuint name) {
  if (!MayNest(ctx.lists)) return;
  NamedObject* list = NameLookup(*ctx.lists.listNameTree, name);
  RunAndRelease(ctx, {&list, 1});
}

void ListCallListsRun(GLContext& ctx, unsigned count, GLenum type, const void* elements) {
  if (!MayNest(ctx.lists)) return;
  const NameType& nameType = kNameTypes[type - GL_BYTE];
  for (unsigned done = 0; done < count; done += kNamesPerBatch) {
    const unsigned batch = Min(count - done, kNamesPerBatch);
    GLuint names[kNamesPerBatch];
    NamedObject* lists[kNamesPerBatch];
    nameType.read(static_cast<const std::byte*>(elements) + done * nameType.bytes, batch, ctx.lists.listBase, names);
    NameLookupArray(*ctx.lists.listNameTree, names, batch, lists);
    RunAndRelease(ctx, {lists, batch});
  }
}

}  // namespace

void GLAPIENTRY glCallList(GLuint list) {
  GLContext& ctx = CurrentContext();
  if (list == 0) return StateSetError(GL_INVALID_VALUE);
  ListCallListRun(ctx, list);
  ctx.lists.listNesting = 0;
}

void GLAPIENTRY glCallLists(GLsizei n, GLenum type, const void* lists) {
  GLContext& ctx = CurrentContext();
  if (const GLenum error = CallListsCheckArgs(n, type)) return StateSetError(error);
  ListCallListsRun(ctx, n, type, lists);
  ctx.lists.listNesting = 0;
}

// The name is looked up, and the list base added, only when the record runs.
void GLAPIENTRY ListCompileCallList(GLuint list) {
  if (list == 0) return ListRecordError(GL_INVALID_VALUE);
  ListRecordCommand([list](GLContext& ctx) { ListCallListRun(ctx, list); });
}

void GLAPIENTRY ListCompileCallLists(GLsizei n, GLenum type, const void* lists) {
  if (const GLenum error = CallListsCheckArgs(n, type)) return ListRecordError(error);
  ListRecordWithCopy(lists, ListDataSize(n, kNameTypes[type - GL_BYTE].bytes),
                     [n, type](GLContext& ctx, const void* elements) { ListCallListsRun(ctx, n, type, elements); });
}

}  // namespace qm
