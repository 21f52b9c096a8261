// The commands that open, close, name and delete display lists.
#include "dlist/lists.h"

#include "core/command.h"
#include "core/dispatch/dispatch.h"
#include "core/memory.h"
#include "dlist/list_object.h"
#include "dlist/material_merge.h"

namespace qm {

bool ListStateInit(GLContext& ctx) {
  ctx.lists.listNameTree = NameTreeCreate(ctx);
  return ctx.lists.listNameTree != nullptr;
}

void ListStateRelease(GLContext& ctx) {
  ArenaDestroy(ctx.lists.listArena);
  NameTreeRelease(ctx, ctx.lists.listNameTree);
}

void ListShareObjects(GLContext& ctx, GLContext& source) {
  NameTreeShare(ctx, ctx.lists.listNameTree, *source.lists.listNameTree);
}

void GLAPIENTRY glNewList(GLuint list, GLenum mode) {
  GLContext& ctx = CurrentContext();
  ListState& lists = ctx.lists;
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  // GL_COMPILE_AND_EXECUTE makes ListRecordAppend run each record before linking it.
  if (mode != GL_COMPILE && mode != GL_COMPILE_AND_EXECUTE) return StateSetError(GL_INVALID_ENUM);
  if (lists.Compiling()) return StateSetError(GL_INVALID_OPERATION);
  // Zero has to be refused, because Compiling() takes a listName of 0 to mean that no list is
  // open.
  if (list == 0) return StateSetError(GL_INVALID_VALUE);
  // The arena is made once and kept. glEndList only resets it, so later lists use it again.
  if (!lists.listArena.first && !ArenaCreate(lists.listArena, AllocatorOf(ctx))) return StateSetError(GL_OUT_OF_MEMORY);
  lists.listName = list;
  lists.listMode = mode;
  DispatchEnterCompile(ctx);
}

void GLAPIENTRY glEndList() {
  GLContext& ctx = CurrentContext();
  ListState& lists = ctx.lists;
  if (InsideBeginEnd(ctx) || !lists.Compiling()) return StateSetError(GL_INVALID_OPERATION);

  // The merge allocates its records from the arena and relinks the chain, so it has to come before
  // the chain is flattened.
  if (lists.listBuild.hasMaterial) ListMergeMaterials(ctx, lists.listBuild);
  ListObject* list = ListFinalize(ctx, lists.listBuild);
  // The chain's pointers lead into the arena, so they are cleared along with it. By now the list
  // has its own copy of the payloads.
  lists.listBuild = {};
  ArenaReset(lists.listArena);
  // The name is bound only here, so calls made during compilation still find what the name meant
  // before. If the insertion fails, the list's one reference is dropped, which destroys it.
  if (list && !NameInsert(ctx, *lists.listNameTree, lists.listName, list)) NameRelease(ctx, *list);

  // Compilation ends even when no list could be made, and the context returns to its immediate
  // entries.
  lists.listName = 0;
  DispatchLeaveCompile(ctx);
}

GLuint GLAPIENTRY glGenLists(GLsizei range) {
  GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return Refuse(GL_INVALID_OPERATION, 0u);
  if (range < 0) return Refuse(GL_INVALID_VALUE, 0u);
  // A range of 0 gives 0 without an error.
  return range == 0 ? 0 : NameGenRange(ctx, *ctx.lists.listNameTree, range);
}

GLboolean GLAPIENTRY glIsList(GLuint list) {
  const GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return Refuse(GL_INVALID_OPERATION, GL_FALSE);
  return NameIsUsed(*ctx.lists.listNameTree, list);
}

void GLAPIENTRY glDeleteLists(GLuint list, GLsizei range) {
  GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  if (range < 0) return StateSetError(GL_INVALID_VALUE);
  NameDeleteRange(ctx, *ctx.lists.listNameTree, list, range);
}

void GLAPIENTRY glListBase(GLuint base) {
  GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  ctx.lists.listBase = base;
}

}  // namespace qm
