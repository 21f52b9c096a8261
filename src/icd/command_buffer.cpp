#include "icd/command_buffer.h"

#include <atomic>

#include "core/command.h"
#include "icd/access.h"
#include "icd/escape.h"
#include "icd/locks.h"
#include "wire/packets.h"

namespace qm {
namespace {

constinit std::atomic<bool> hardwareBound{true};

uint32_t* Submit(GLContext& ctx) {
  CmdSectionLock lock;
  return HardwareBoundFlag() && !ctx.device.commands.discarding ? EscSubmitCommands(ctx) : nullptr;
}

}  // namespace

bool HardwareBoundFlag() { return hardwareBound.load(std::memory_order_relaxed); }

void SetHardwareBoundFlag(bool bound) { hardwareBound.store(bound, std::memory_order_relaxed); }

void HwFlushCommandBuffer(GLContext& ctx) {
  CommandBuffer& commands = ctx.device.commands;
  if (uint32_t* next = Submit(ctx)) {
    commands.end = next + (commands.end - commands.start);
    commands.start = next;
  } else {
    // Register writes went with the dropped words, so the next access has to send them all.
    ctx.access.mappedBuffers = {};
    commands.discarding = ctx.access.held;
  }
  commands.write = commands.start;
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
