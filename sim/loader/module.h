// The driver's file, brought into this process. Each build has its own way: shared_module.cpp opens the native module,
// and dll_module.cpp maps QMICDNT.dll.
#pragma once

namespace sim {

class Module {
 public:
  Module();
  Module(const Module&) = delete;
  ~Module();

  // Fatal for a name that the module does not export.
  void* Export(const char* name) const;

  // Gives the calling thread an empty thread block, where the driver keeps its current context.
  static void ResetThreadBlock();

  // The last thing that a signal handler does before the interrupted code goes on. It may not return.
  static void ResumeAfterSignal(void* signalContext);

 private:
  void* handle_;
};

}  // namespace sim
