/*
 * Counts the contexts that use the shared table, acquiring DirectDraw for the first and releasing
 * it after the last, and keeps resident textures in a doubly linked list, oldest at the head.
 */
#include "hw/texture/texture_table.h"

#include <utility>

#include "core/texture/tex_obj.h"
#include "icd/direct_draw_user.h"

namespace qm {

constinit TexSharedTable texSharedTable;

namespace {

void TexSharedTableAcquire() {
  if (texSharedTable.references++ == 0) DdAcquireDirectDraw();
}

}  // namespace

void DevInitSharedTextures(GLContext& ctx) {
  TexSharedTableAcquire();
  ctx.texture.holdsSharedTable = true;
}

void TexSharedTableRelease(GLContext& ctx) {
  // Clearing the flag while reading it keeps a repeated release from lowering the count twice.
  if (!std::exchange(ctx.texture.holdsSharedTable, false)) return;
  if (--texSharedTable.references == 0) DdReleaseDirectDraw();
}

void TexListAppend(const TexTableLock&, TexObj& texture) {
  // A texture already listed keeps its place; to become the newest it must be removed first.
  if (std::exchange(texture.card.listed, true)) return;
  TexObj* tail = std::exchange(texSharedTable.residentTail, &texture);
  (tail ? tail->card.residentNext : texSharedTable.residentHead) = &texture;
  texture.card.residentPrevious = tail;
  texture.card.residentNext = nullptr;
}

void TexListRemove(const TexTableLock&, TexObj& texture) {
  if (!std::exchange(texture.card.listed, false)) return;
  TexObj* previous = texture.card.residentPrevious;
  TexObj* next = texture.card.residentNext;
  (previous ? previous->card.residentNext : texSharedTable.residentHead) = next;
  (next ? next->card.residentPrevious : texSharedTable.residentTail) = previous;
}

}  // namespace qm
