// Room in a context's command buffer, and its submission to the kernel display driver.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/context.h"

namespace qm {

// Process-wide. While it is false the chip may not be used, and submissions drop their words.
bool HardwareBoundFlag();
void SetHardwareBoundFlag(bool bound);

// Hands the queued words over. The buffer is empty afterwards even when the submission fails.
void HwFlushCommandBuffer(GLContext& ctx);

// The context's flush and finish procedure.
void HwFlushIfPending(GLContext& ctx);

// A context that has the chip to itself keeps words queued between its accesses, and they rely on the chip's registers
// and on video memory staying as they are. This submits them for it, whichever thread it is on. The caller holds
// IcdMutex, and the kernel driver has counted the newcomer already, so that nothing stays queued from then on.
void HwFlushOtherContexts(GLContext& newcomer);

// Where the next `words` words go; they must be fewer than a whole buffer holds.
QM_INLINE uint32_t* HwReserveCommandSpace(GLContext& ctx, size_t words) {
  CommandBuffer& commands = ctx.device.commands;
  if (words >= static_cast<size_t>(commands.end - commands.write)) [[unlikely]]
    HwFlushCommandBuffer(ctx);
  return commands.write;
}

QM_INLINE void HwCommitCommandSpace(GLContext& ctx, size_t words) { ctx.device.commands.write += words; }

// Queues a short run of words in one piece.
template <class... Words>
void HwQueueWords(GLContext& ctx, Words... words) {
  uint32_t* out = HwReserveCommandSpace(ctx, sizeof...(words));
  ((*out++ = words), ...);
  HwCommitCommandSpace(ctx, sizeof...(words));
}

// The flush procedure, then the idle escape: afterwards the chip has finished all that the context has queued.
void HwFlushAndWait(GLContext& ctx);

// Inside an access bracket, queues the words that drain the chip's pipeline, submits them and waits.
void HwWaitIdle(GLContext& ctx);

// Finishes queued drawing to the front buffer, before the window moves.
void FlushIfFrontBuffer(GLContext& ctx);

}  // namespace qm
