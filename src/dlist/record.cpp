#include "dlist/record.h"

#include "core/dispatch/dispatch.h"
#include "dlist/list_object.h"

namespace qm {
namespace {

// How far the stream goes on with the records of the primitive.
struct OwnPrimitiveHead {
  size_t streamBytes;
};

const std::byte* ListExecOwnPrimitive(GLContext& ctx, const std::byte* payload) {
  const std::byte* next = payload + ListPadded(sizeof(OwnPrimitiveHead));
  if (!InsideBeginEnd(ctx)) return next;
  StateSetError(GL_INVALID_OPERATION);
  return next + PayloadAs<OwnPrimitiveHead>(payload).streamBytes;
}

}  // namespace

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

ListOwnPrimitive::ListOwnPrimitive(GLContext& ctx)
    : head_(ListRecordAlloc(ctx, ListExecOwnPrimitive, sizeof(OwnPrimitiveHead))) {
  if (!head_) return;
  new (head_->Payload()) OwnPrimitiveHead{};
  ListRecordAppend(ctx, *head_);
}

// glEndList lays the records out in this order, and merges only runs of material commands, which a primitive of this
// kind does not hold.
ListOwnPrimitive::~ListOwnPrimitive() {
  if (!head_) return;
  size_t bytes = 0;
  for (const ListRecord* record = head_->next; record; record = record->next) bytes += ListStreamBytes(*record);
  reinterpret_cast<OwnPrimitiveHead*>(head_->Payload())->streamBytes = bytes;
}

}  // namespace qm
