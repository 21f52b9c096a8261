// Recording commands into the list that is being compiled.
//
// What a compile entry records is a small function object, usually a lambda that has captured the command's arguments.
// Its bytes are the record's payload, and the instance of ListExec for its type is the record's playback routine, which
// stands for the opcode:
//
//   ListRecordCommand([mode](GLContext& ctx) { ctx.dispatch.live.glCullFace(mode); });
#pragma once

#include <cstddef>
#include <cstring>
#include <optional>
#include <type_traits>

#include "base/multiples.h"
#include "core/command.h"

namespace qm {

// Runs one command, and returns the end of its payload, where the next entry of the stream begins.
using ListPlayback = const std::byte* (*)(GLContext& ctx, const std::byte* payload);
// Lets go of what a payload holds, when its list is destroyed.
using ListPayloadRelease = void (*)(GLContext& ctx, const std::byte* payload);

// Payloads are padded to this, so that the doubles and pointers in them can be used where they lie.
inline constexpr size_t kListAlignment = kArenaAlignment;

constexpr size_t ListPadded(size_t bytes) { return RoundUp(bytes, kListAlignment); }

// The payload follows the record.
struct alignas(kListAlignment) ListRecord {
  ListRecord* next = nullptr;
  ListPlayback play = nullptr;
  ListPayloadRelease release = nullptr;
  uint32_t payloadSize = 0;

  std::byte* Payload() { return reinterpret_cast<std::byte*>(this + 1); }
  const std::byte* Payload() const { return reinterpret_cast<const std::byte*>(this + 1); }
};

template <class T>
const T& PayloadAs(const std::byte* payload) {
  return *reinterpret_cast<const T*>(payload);
}

// An unlinked record, or null with GL_OUT_OF_MEMORY recorded.
[[nodiscard]] ListRecord* ListRecordAlloc(GLContext& ctx, ListPlayback play, size_t payloadBytes);

// Links a filled record to the end of the list. In GL_COMPILE_AND_EXECUTE mode it runs it first.
void ListRecordAppend(GLContext& ctx, ListRecord& record);

// Records, in place of a faulty command, that the error is to be raised whenever the list runs.
void ListRecordError(GLenum error);

// While it lives, the records appended are those of a command that draws a primitive of its own, as glDrawArrays does.
// Played while another primitive is open, they are passed over and GL_INVALID_OPERATION is recorded, as that command
// would record at once. False when it could not be recorded, and then the command should record nothing.
class ListOwnPrimitive {
 public:
  explicit ListOwnPrimitive(GLContext& ctx);
  ~ListOwnPrimitive();
  ListOwnPrimitive(const ListOwnPrimitive&) = delete;
  ListOwnPrimitive& operator=(const ListOwnPrimitive&) = delete;

  explicit operator bool() const { return head_ != nullptr; }

 private:
  ListRecord* head_;
};

template <class Command>
const std::byte* ListExec(GLContext& ctx, const std::byte* payload) {
  PayloadAs<Command>(payload)(ctx);
  return payload + (std::is_empty_v<Command> ? 0 : ListPadded(sizeof(Command)));
}

template <class Command>
void ListRecordCommand(const Command& command) {
  static_assert(std::is_trivially_copyable_v<Command> && alignof(Command) <= kListAlignment);
  constexpr size_t kBytes = std::is_empty_v<Command> ? 0 : sizeof(Command);
  GLContext& ctx = CurrentContext();
  if (ListRecord* record = ListRecordAlloc(ctx, ListExec<Command>, kBytes)) {
    std::memcpy(record->Payload(), &command, kBytes);
    ListRecordAppend(ctx, *record);
  }
}

// The head of a payload that goes on with a copy of client data.
template <class Command>
struct alignas(kListAlignment) CommandWithData {
  Command command;
  uint32_t dataBytes;
};

template <class Command>
const std::byte* ListExecWithData(GLContext& ctx, const std::byte* payload) {
  const auto& head = PayloadAs<CommandWithData<Command>>(payload);
  const std::byte* data = payload + sizeof head;
  head.command(ctx, static_cast<const void*>(data));
  return data + ListPadded(head.dataBytes);
}

// The bytes of `count` elements. Nothing when that is more than a record can hold.
std::optional<size_t> ListDataSize(uint32_t count, size_t elementBytes);

// Records a command that takes, after the context, the address of its data. `capture(void*)` writes that data. Without
// a size it is GL_OUT_OF_MEMORY, and nothing is read or recorded.
template <class Capture, class Command>
void ListRecordWithData(std::optional<size_t> dataBytes, const Capture& capture, const Command& command) {
  static_assert(std::is_trivially_copyable_v<Command>);
  using Head = CommandWithData<Command>;
  if (!dataBytes) return StateSetError(GL_OUT_OF_MEMORY);
  GLContext& ctx = CurrentContext();
  if (ListRecord* record = ListRecordAlloc(ctx, ListExecWithData<Command>, sizeof(Head) + *dataBytes)) {
    new (record->Payload()) Head{command, static_cast<uint32_t>(*dataBytes)};
    if (*dataBytes > 0) capture(static_cast<void*>(record->Payload() + sizeof(Head)));
    ListRecordAppend(ctx, *record);
  }
}

// The same for data that is copied as it is. A null source gives zeros.
template <class Command>
void ListRecordWithCopy(const void* source, std::optional<size_t> bytes, const Command& command) {
  const auto copy = [&](void* data) { source ? std::memcpy(data, source, *bytes) : std::memset(data, 0, *bytes); };
  ListRecordWithData(bytes, copy, command);
}

}  // namespace qm
