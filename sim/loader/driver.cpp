/*
 * Loads one driver at a time and calls its exports. Load and Unload create and delete the single
 * Driver around its DllMain, and every export call goes through CallExport, which first gives a
 * thread new to this load an empty thread block. The load counter tells threads that met this load
 * from those that met an earlier one, so that only the former send a detach when they end.
 */
#include "sim/loader/driver.h"

#include <mutex>

#include "os/win32.h"
#include "sim/misuse.h"
#include "sim/win32/process.h"

namespace sim {
namespace {

// Recursive, because Load and Unload hold it while DllMain takes it again, and Load itself calls
// Unload.
std::recursive_mutex loaderLock;  // held around DllMain
Driver* loaded = nullptr;
// Raised before each attach. A new thread starts with load 0, so it counts as unknown to the first
// load, which is number 1.
uint32_t loadCount = 0;

struct KnownThread {
  ~KnownThread() {
    const std::lock_guard lock(loaderLock);
    if (loaded && load == loadCount) loaded->DllMain(DLL_THREAD_DETACH);
  }

  uint32_t load = 0;
};

thread_local KnownThread thisThread;

}  // namespace

bool Driver::Load() {
  const std::lock_guard lock(loaderLock);
  if (loaded) ReportFatal("the driver is loaded already");
  ++loadCount;
  // Set before DllMain runs, as Unload needs it even when the attach is refused.
  loaded = new Driver;
  if (loaded->DllMain(DLL_PROCESS_ATTACH)) return true;
  Unload();  // Windows, too, follows a refused attach with a detach.
  return false;
}

int Driver::Unload() {
  const std::lock_guard lock(loaderLock);
  Loaded().DllMain(DLL_PROCESS_DETACH);
  // Read after the detach, which may still change it, and before the object goes.
  const int contexts = loaded->liveContexts_;
  delete loaded;
  loaded = nullptr;
  return contexts;
}

bool Driver::IsLoaded() { return loaded != nullptr; }

Driver& Driver::Loaded() {
  if (!loaded) ReportFatal("the driver is not loaded");
  return *loaded;
}

bool Driver::MeetThread() {
  if (thisThread.load == loadCount) return false;
  thisThread.load = loadCount;
  // A block from an earlier load could still name a context of that load.
  Module::ResetThreadBlock();
  return true;
}

void Driver::AttachThread() {
  // MeetThread marks the thread first, so the CallExport inside DllMain does not empty its block
  // again. A thread that has already called an export gets no attach.
  if (MeetThread()) DllMain(DLL_THREAD_ATTACH);
}

// The argument types are deduced and become the export's signature, so callers must pass exactly
// the types that it takes, as with BOOL{realize}.
template <class Result, class... Args>
Result Driver::CallExport(const char* name, Args... args) {
  MeetThread();
  const Result result = reinterpret_cast<Result(WINAPI*)(Args...)>(module_.Export(name))(args...);
  ExpectNoLocksHeld(name);
  return result;
}

bool Driver::DllMain(uint32_t reason) {
  const std::lock_guard lock(loaderLock);
  return CallExport<BOOL>("DllMain", reinterpret_cast<HINSTANCE>(this), reason, LPVOID{});
}

bool Driver::ValidateVersion(uint32_t version) { return CallExport<BOOL>("DrvValidateVersion", version); }

uint32_t Driver::CreateContext(HDC dc) {
  const auto context = CallExport<uint32_t>("DrvCreateContext", dc);
  // Adds 1 for a context and 0 for a failure.
  liveContexts_ += context != 0;
  return context;
}

uint32_t Driver::CreateLayerContext(HDC dc, int layerPlane) {
  const auto context = CallExport<uint32_t>("DrvCreateLayerContext", dc, layerPlane);
  liveContexts_ += context != 0;
  return context;
}

const qm::DispatchTable* Driver::SetContext(HDC dc, uint32_t context, TableCallback callback) {
  return CallExport<const qm::DispatchTable*>("DrvSetContext", dc, context, callback);
}

bool Driver::ReleaseContext(uint32_t context) { return CallExport<BOOL>("DrvReleaseContext", context); }

bool Driver::DeleteContext(uint32_t context) {
  const bool deleted = CallExport<BOOL>("DrvDeleteContext", context);
  liveContexts_ -= deleted;
  return deleted;
}

bool Driver::ShareLists(uint32_t source, uint32_t receiver) {
  return CallExport<BOOL>("DrvShareLists", source, receiver);
}

bool Driver::CopyContext(uint32_t source, uint32_t destination, uint32_t mask) {
  return CallExport<BOOL>("DrvCopyContext", source, destination, mask);
}

void* Driver::GetProcAddress(const char* name) { return CallExport<void*>("DrvGetProcAddress", name); }

bool Driver::DescribeLayerPlane(HDC dc, int pixelFormat, int layerPlane, uint32_t size, void* descriptor) {
  return CallExport<BOOL>("DrvDescribeLayerPlane", dc, pixelFormat, layerPlane, size, descriptor);
}

int Driver::GetLayerPaletteEntries(HDC dc, int layerPlane, int start, int count, uint32_t* colors) {
  return CallExport<int>("DrvGetLayerPaletteEntries", dc, layerPlane, start, count, colors);
}

bool Driver::RealizeLayerPalette(HDC dc, int layerPlane, bool realize) {
  return CallExport<BOOL>("DrvRealizeLayerPalette", dc, layerPlane, BOOL{realize});
}

int Driver::SetLayerPaletteEntries(HDC dc, int layerPlane, int start, int count, const uint32_t* colors) {
  return CallExport<int>("DrvSetLayerPaletteEntries", dc, layerPlane, start, count, colors);
}

}  // namespace sim
