// One buffer of a drawable, and the operations that size, reach, fill and free whatever memory lies behind it.
#pragma once

#include <cstdint>

#include "base/flags.h"

namespace qm {

struct BufferObject;
struct DepthFormat;
struct DrawableCore;

enum class BufferBit : uint32_t {
  kFront = 0x1,
  kBack = 0x4,
  kDepth = 0x20,
  kStencil = 0x40,
  kAccum = 0x80,
  kAux = 0x100,
};
QM_FLAG_ENUM(BufferBit)

using BufferMask = Flags<BufferBit>;

enum class UpdateResult { kFailed, kReady, kInSystemMemory };

enum class LockResult { kFailed, kLocked, kSurfaceLost };

// An operation that a kind of buffer lacks is null, and all are null for a buffer that the format lacks.
struct BufferOps {
  // Brings the buffer to the drawable's size.
  UpdateResult (*update)(BufferObject&, DrawableCore&, BufferBit) = nullptr;
  // Makes `address` and `pitch` valid until the matching unlock. Locks nest.
  LockResult (*lock)(BufferObject&, DrawableCore&) = nullptr;
  bool (*unlock)(BufferObject&) = nullptr;
  // Fills a rectangle, in drawable coordinates with rows running downward, with a raw element value.
  void (*fill)(BufferObject&, DrawableCore&, uint32_t value, int32_t x, int32_t y, int32_t width,
               int32_t height) = nullptr;
  // Frees the memory; a later update allocates it again. `hwContext` 0 stands for the bound context's handle.
  void (*release)(BufferObject&, DrawableCore&, uint32_t hwContext) = nullptr;
  // Brings the buffer back after a loss or a change of display mode.
  bool (*restore)(BufferObject&, DrawableCore&) = nullptr;
};

enum class BufferKind { kNone, kPrimary, kOffscreen, kVideoMemory, kSystem, kDib, kBitmap };

struct BufferObject {
  int32_t width = 0;
  int32_t height = 0;
  int32_t bitsPerPixel = 0;
  int32_t bytesPerPixel = 0;
  uint8_t* address = nullptr;   // element (0, 0), while the buffer is accessible
  uint8_t* address2 = nullptr;  // the same in system memory; for a card buffer, its frame-buffer address
  uint32_t allocSize = 0;
  int32_t pitch = 0;      // bytes a row, as the lock reported it
  int32_t basePitch = 0;  // bytes a row, as computed at set-up
  uint32_t lockCount = 0;

  BufferKind kind = BufferKind::kNone;
  BufferOps ops;
  void (*initProc)(BufferObject&, int32_t bits) = nullptr;      // the buffer's own kind
  void (*fallbackInit)(BufferObject&, int32_t bits) = nullptr;  // the kind to use when video memory runs out

  // What holds the pixels, by kind.
  void* memory = nullptr;    // the off-screen surface, the heap block or the DIB record
  uint32_t videoHandle = 0;  // the kernel driver's block, which is larger than the size that was asked for
  int32_t askedWidth = 0;
  int32_t askedHeight = 0;

  // These two belong to the software buffer records.
  void (*releaseHook)(BufferObject&, DrawableCore&) = nullptr;
  DepthFormat* depthFormat = nullptr;
};

}  // namespace qm
