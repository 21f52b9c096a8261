#include "icd/command_buffer.h"

#include <atomic>

#include "core/command.h"
#include "icd/access.h"
#include "icd/escape.h"
#include "icd/hw_lock.h"
#include "icd/icd_context.h"
#include "icd/locks.h"
#include "wire/packets.h"

namespace qm {
namespace {

constinit std::atomic<bool> hardwareBound{true};

bool IsPending(const CommandBuffer& commands) { return commands.write != commands.start; }

// Leaves the buffer empty. False when its words were dropped.
bool Submit(GLContext& ctx) {
  CmdSectionLock lock;
  CommandBuffer& commands = ctx.device.commands;
  uint32_t* next = HardwareBoundFlag() && !commands.discarding ? EscSubmitCommands(ctx) : nullptr;
  if (next) {
    commands.end = next + (commands.end - commands.start);
    commands.start = next;
  }
  commands.write = commands.start;
  return next != nullptr;
}

}  // namespace

bool HardwareBoundFlag() { return hardwareBound.load(std::memory_order_relaxed); }

void SetHardwareBoundFlag(bool bound) { hardwareBound.store(bound, std::memory_order_relaxed); }

void HwFlushCommandBuffer(GLContext& ctx) {
  if (Submit(ctx)) return;
  // Register writes went with the dropped words, so the next access has to send them all.
  ctx.access.mappedBuffers = {};
  ctx.device.commands.discarding = ctx.access.held;
}

void HwFlushIfPending(GLContext& ctx) {
  CmdSectionLock lock;
  if (IsPending(ctx.device.commands)) HwFlushCommandBuffer(ctx);
}

// Words are queued only inside a bracket, and submitted only inside the section.
void HwFlushOtherContexts(GLContext& newcomer) {
  const ChipExclusion exclusion{newcomer};
  CmdSectionLock lock;
  for (IcdContext* record = defaultIcdContext.next; record; record = record->next) {
    GLContext& other = *record->glContext;
    // Whoever has lost words also loses the chip, and so sends every register again.
    if (IsPending(other.device.commands) && !Submit(other) && !HwStateWasLost(newcomer)) HwLockSetOwner(newcomer);
  }
}

void HwFlushAndWait(GLContext& ctx) {
  ctx.procs.flush(ctx);
  ctx.procs.waitIdle(ctx);
}

void HwWaitIdle(GLContext& ctx) {
  const DeviceAccess access{ctx};
  if (!access) return;
  HwQueueWords(ctx, kIdleWaitWords[0], kIdleWaitWords[1], RegisterWritePacket(RegIdleFirst), 0u);
  HwQueueWords(ctx, RegisterWritePacket(RegIdleSecond), 0u);
  HwFlushCommandBuffer(ctx);
  EscWaitIdle(ctx);
}

void FlushIfFrontBuffer(GLContext& ctx) {
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  if (ctx.fragment.drawBuffer != GL_FRONT) return;
  HwFlushAndWait(ctx);
  ctx.access.mappedBuffers = {};
}

}  // namespace qm
