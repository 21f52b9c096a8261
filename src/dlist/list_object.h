// A finished display list: its records flattened into one stream that is played from front to back.
#pragma once

#include <span>

#include "core/names/name_tree.h"
#include "dlist/record.h"

namespace qm {

// The payload follows the entry, and the next entry follows that. An entry without a routine ends the stream.
struct alignas(kListAlignment) ListStreamEntry {
  ListPlayback play;
};

// What the record takes in the stream: its entry and its payload.
inline size_t ListStreamBytes(const ListRecord& record) { return sizeof(ListStreamEntry) + record.payloadSize; }

struct ListReleasePair {
  ListPayloadRelease release;
  const std::byte* payload;
};

// One block holds the object, then its stream, then its release pairs.
struct alignas(kListAlignment) ListObject : NamedObject {
  std::span<ListReleasePair> releasePairs;
  OwnedArray<std::byte> block;

  std::byte* Stream() { return reinterpret_cast<std::byte*>(this + 1); }
};

// The list of a chain of records, with one reference. It takes over what the records hold. When there is no memory,
// that is released, GL_OUT_OF_MEMORY is recorded and the result is null.
[[nodiscard]] ListObject* ListFinalize(GLContext& ctx, const ListBuildState& build);

// The caller holds a reference.
inline void ListRun(GLContext& ctx, ListObject& list) {
  const std::byte* entry = list.Stream();
  while (const ListPlayback play = PayloadAs<ListStreamEntry>(entry).play)
    entry = play(ctx, entry + sizeof(ListStreamEntry));
}

}  // namespace qm
