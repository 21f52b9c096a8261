// The requests that the driver sends to the kernel display driver.
#pragma once

#include <cstdint>
#include <optional>

#include "os/handles.h"

namespace qm {

struct GLContext;

enum class VideoHeap { kFirst, kSecond };

// Reserves a block of video memory and gives its address in the process, or null. The kernel driver may round the
// two sizes; `handle` names the block from then on.
[[nodiscard]] uint8_t* EscAllocVideoMemory(GLContext& ctx, VideoHeap heap, uint32_t& size, uint32_t& count,
                                           uint32_t& handle);
void EscFreeVideoMemory(GLContext& ctx, VideoHeap heap, uint32_t& handle);

// The chip's address of a block in the second heap, or 0.
uint32_t EscQueryVideoMemory(GLContext& ctx, uint32_t handle);

// The arguments of one video-memory operation. An operation that makes or frees a block answers in `a`, `b` and
// `handle`, any other in `value`.
struct VideoMemoryCall {
  uint32_t operation = 0;
  uint32_t a = 0;
  uint32_t b = 0;
  uint32_t handle = 0;
  uint32_t hwContext = 0;  // 0 for the context's own
  bool fullScreen = false;
  uint32_t value = 0;
};
[[nodiscard]] bool EscVideoMemoryOp(GLContext& ctx, VideoMemoryCall& call);

// The idle escape. Returns once the chip has executed all that has been submitted.
void EscWaitIdle(GLContext& ctx);

enum class SharedInfoStatus { kOk = 0, kRefused = 1 };

// The process holds one copy of the shared information, and each context that got it one reference.
[[nodiscard]] SharedInfoStatus EscGetSharedInfo(GLContext& ctx);
void EscReleaseSharedInfo(GLContext& ctx);

[[nodiscard]] bool EscAcquireLockPage(GLContext& ctx);
void EscReleaseLockPage(GLContext& ctx);

// Destroying the hardware context also frees its command buffer.
[[nodiscard]] bool EscCreateHwContext(GLContext& ctx);
bool EscDestroyHwContext(HDC hdc, uint32_t hwContext);

[[nodiscard]] bool EscAllocCommandBuffer(GLContext& ctx);

// Sends the queued words and gives the buffer to fill next, or null.
uint32_t* EscSubmitCommands(GLContext& ctx);

// Ties the hardware context to the context's window. The outcome becomes the bind status.
bool DevAttachDrawable(GLContext& ctx);

uint32_t EscQueryHwInfo(GLContext& ctx);

// The first of the two values: the amount of video memory in bytes.
std::optional<uint32_t> EscQueryTwoValues(GLContext& ctx);

std::optional<bool> EscQueryHwActive(GLContext& ctx, HDC hdc);

}  // namespace qm
