// The loaded driver, reached through its exports. Tests use it to go past the runtime.
#pragma once

#include <atomic>
#include <cstdint>

#include "api/dispatch_table.h"
#include "os/handles.h"
#include "sim/loader/module.h"

namespace sim {

using TableCallback = void(GLAPIENTRY*)(const qm::DispatchTable* table);

// Each method calls the export of its name with Drv in front, and checks that it returns with no lock held.
class Driver {
 public:
  // The system's loader. Load gives false when DllMain refuses; Unload gives the number of contexts left alive.
  static bool Load();
  static int Unload();
  static bool IsLoaded();
  static Driver& Loaded();

  // Sends DLL_THREAD_ATTACH, unless the calling thread has met this load already. A thread that calls an export without
  // it is like one that was running before the driver was loaded. Either kind is detached when it ends.
  void AttachThread();

  bool DllMain(uint32_t reason);
  bool ValidateVersion(uint32_t version);
  uint32_t CreateContext(HDC dc);
  uint32_t CreateLayerContext(HDC dc, int layerPlane);
  const qm::DispatchTable* SetContext(HDC dc, uint32_t context, TableCallback callback = nullptr);
  bool ReleaseContext(uint32_t context);
  bool DeleteContext(uint32_t context);
  bool ShareLists(uint32_t source, uint32_t receiver);
  bool CopyContext(uint32_t source, uint32_t destination, uint32_t mask);
  void* GetProcAddress(const char* name);
  bool DescribeLayerPlane(HDC dc, int pixelFormat, int layerPlane, uint32_t size, void* descriptor);
  int GetLayerPaletteEntries(HDC dc, int layerPlane, int start, int count, uint32_t* colors);
  bool RealizeLayerPalette(HDC dc, int layerPlane, bool realize);
  int SetLayerPaletteEntries(HDC dc, int layerPlane, int start, int count, const uint32_t* colors);

 private:
  Driver() = default;

  // Whether the calling thread is new to this load.
  bool MeetThread();

  template <class Result, class... Args>
  Result CallExport(const char* name, Args... args);

  Module module_;
  std::atomic<int> liveContexts_ = 0;
};

}  // namespace sim
