#include "dlist/record.h"

#include "core/dispatch/dispatch.h"

namespace qm {

std::optional<size_t> ListDataSize(uint32_t count, size_t elementBytes) {
  const uint64_t bytes = uint64_t{count} * elementBytes;
  if (bytes > INT32_MAX) return std::nullopt;
  return static_cast<size_t>(bytes);
}

ListRecord* ListRecordAlloc(GLContext& ctx, ListPlayback play, size_t payloadBytes) {
  const size_t padded = ListPadded(payloadBytes);
  void* memory = ArenaAlloc(ctx.lists.listArena, sizeof(ListRecord) + padded);
  if (!memory) return Refuse(GL_OUT_OF_MEMORY, nullptr);
  return new (memory) ListRecord{.play = play, .payloadSize = static_cast<uint32_t>(padded)};
}

void ListRecordAppend(GLContext& ctx, ListRecord& record) {
  ListState& lists = ctx.lists;
  if (lists.listMode == GL_COMPILE_AND_EXECUTE) {
    DispatchLeaveCompile(ctx);
    record.play(ctx, record.Payload());
    lists.listNesting = 0;  // this was the outermost call, if it was a list call
    DispatchEnterCompile(ctx);
  }
  ListBuildState& build = lists.listBuild;
  (build.last ? build.last->next : build.first) = &record;
  build.last = &record;
}

void ListRecordError(GLenum error) {
  ListRecordCommand([error](GLContext&) { StateSetError(error); });
}

}  // namespace qm
