/*
 * Turns the chain of records from the arena into a display list in a single block. A first walk
 * over the chain adds up the sizes, the block is allocated once, and a second walk copies each
 * playback routine and payload into it. What the payloads hold passes to the list, whose release
 * pairs let go of it when the list is destroyed.
 */
#include "dlist/list_object.h"

#include "core/memory.h"

namespace qm {
namespace {

void ListObjectDestroy(GLContext& ctx, NamedObject& object) {
  auto& list = static_cast<ListObject&>(object);
  for (const auto& [release, payload] : list.releasePairs) release(ctx, payload);
  // The list lies inside the block it owns. Moving the owner to a local keeps the memory from
  // being freed while the list's own member is still in use.
  const OwnedArray<std::byte> block = std::move(list.block);
}

ListObject* ListObjectCreate(const GLContext& ctx, size_t streamBytes, size_t pairCount) {
  auto block = AllocateArray<std::byte>(ctx, sizeof(ListObject) + streamBytes + pairCount * sizeof(ListReleasePair));
  if (!block) return nullptr;
  auto* list = new (block.data()) ListObject;
  list->destroy = ListObjectDestroy;
  list->releasePairs = {reinterpret_cast<ListReleasePair*>(list->Stream() + streamBytes), pairCount};
  list->block = std::move(block);
  return list;
}

}  // namespace

ListObject* ListFinalize(GLContext& ctx, const ListBuildState& build) {
  // Starts with one entry for the empty one that ends the stream.
  size_t streamBytes = sizeof(ListStreamEntry);
  size_t pairCount = 0;
  for (const ListRecord* record = build.first; record; record = record->next) {
    streamBytes += ListStreamBytes(*record);
    if (record->release) ++pairCount;
  }

  ListObject* list = ListObjectCreate(ctx, streamBytes, pairCount);
  if (!list) {
    // No list will take over what the records hold, so it is released here, before the caller
    // resets the arena.
    for (const ListRecord* record = build.first; record; record = record->next) {
      if (record->release) record->release(ctx, record->Payload());
    }
    return Refuse(GL_OUT_OF_MEMORY, nullptr);
  }

  std::byte* out = list->Stream();
  ListReleasePair* pair = list->releasePairs.data();
  for (const ListRecord* record = build.first; record; record = record->next) {
    new (out) ListStreamEntry{record->play};
    out += sizeof(ListStreamEntry);
    std::memcpy(out, record->Payload(), record->payloadSize);
    // The pair points to the copy in the stream, since the record's own payload goes with the
    // arena.
    if (record->release) *pair++ = {record->release, out};
    out += record->payloadSize;
  }
  new (out) ListStreamEntry{};
  return list;
}

}  // namespace qm
