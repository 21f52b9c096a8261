// What a context holds of the kernel display driver: its handles, the shared pages and the command buffer.
#pragma once

#include <cstdint>

namespace qm {

struct DriverRecord;
struct SharedLockPage;

struct CommandBuffer {
  uint32_t* start = nullptr;
  uint32_t* write = nullptr;  // where the next word goes
  uint32_t* end = nullptr;    // the usable end; a packet never reaches it
  bool discarding = false;    // a submission was lost, so the rest of this access lacks its registers
};

enum class OsGeneration : uint32_t { kLegacy = 0x40, kWindows2000 = 0x20000000 };

struct DeviceState {
  CommandBuffer commands;

  SharedLockPage* lockPage = nullptr;
  DriverRecord* driverRecord = nullptr;
  uint32_t lockPageToken = 0;  // goes back to the kernel driver with the page
  uint32_t hwContext = 0;
  bool hasHwContext = false;
  uint32_t ownerId = 0;  // the thread that the context is current on

  // The process's shared information, from the first make-current on.
  bool hasSharedInfo = false;
  volatile uint32_t* registers = nullptr;
  uint8_t* heapBase = nullptr;  // card offset 0 as a process address; the second heap's base is 0
  uint8_t* aperture = nullptr;

  uint8_t* surfaceBase = nullptr;  // the primary surface
  OsGeneration osGeneration = OsGeneration::kLegacy;
  bool bindStatus = false;   // the kernel driver accepted the context's window
  bool hasDefaults = false;  // the buffer records, the procedures and the GL state have been set up
  bool initialized = false;  // a make-current has succeeded

  void* allocation = nullptr;  // the block that the context itself lies in
};

}  // namespace qm
