// The memory that the driver shares with the kernel display driver: the lock page and the driver record.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qm {

inline constexpr uint32_t kHardwareLockBit = 0x1;
inline constexpr uint32_t kSurfaceLockBit = 0x2;
inline constexpr uint32_t kBothLockBits = kHardwareLockBit | kSurfaceLockBit;

// The owner word after the chip's state was lost.
inline constexpr uint32_t kOwnerLost = 0xFFFFFFFE;

// Arbitrates the chip between all clients. Others change these words at any time: use the routines of os/cpu.h.
struct SharedLockPage {
  uint32_t lockBits;
  uint32_t owner;  // thread id of the context that last loaded the chip's registers, or kOwnerLost
  uint32_t busy;
  uint32_t unused[13];
  uint32_t contextCount;  // live hardware contexts
};
static_assert(offsetof(SharedLockPage, busy) == 8 && offsetof(SharedLockPage, contextCount) == 64);

inline constexpr uint32_t kBackBufferInVideoMemory = 4;

// Tells the kernel display driver where a hardware context's back buffer is, so that it can swap.
struct DriverRecord {
  uint32_t backLocation;  // kBackBufferInVideoMemory, or 0 for system memory
  uint32_t backPitch;     // in bytes
  uint32_t backAddress;   // a video-memory offset or a process address; 0 leaves nothing to swap
  uint32_t originX, originY;
};
static_assert(sizeof(DriverRecord) == 20);

}  // namespace qm
