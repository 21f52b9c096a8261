// The chip's register area and its aperture windows.
//
// The driver aims the colour and depth windows with a plain store, which we cannot see. So a window stays closed until
// it is touched; the fault then reads the register and maps that surface there. Software drawing always starts with an
// idle request, which closes the windows again if another surface could be meant.
#pragma once

#include <signal.h>

#include <array>
#include <cstdint>

#include "sim/kernel/surface.h"

namespace sim {

class Aperture {
 public:
  // The windows from this one up only lend a surface an address to be decoded. They never open.
  static constexpr uint32_t kFirstOwnWindow = 5;
  static constexpr uint32_t kWindowCount = 45;

  Aperture();
  ~Aperture();

  std::byte* WindowStart(uint32_t window) const { return windows_.start() + window * qm::kApertureWindowBytes; }
  uint32_t* Registers() const { return reinterpret_cast<uint32_t*>(registers_.start()); }

  // Makes window 0 show this many zeroed bytes.
  void MapPrimary(size_t bytes);
  void Describe(const Surface& surface) { Registers()[qm::ApertureRegister(surface.window)] = surface.Word().bits; }

  void CloseWindows();
  // The calling thread waits for the chip on behalf of this window of the desktop.
  void NoteIdleRequest(HWND window);

 private:
  struct Opening {
    uint32_t window;
    uint32_t word = 0;    // what the register held; 0 while the window is closed
    uint32_t thread = 0;  // who touched it
  };

  static void OnFault(int signal, siginfo_t* info, void* context);
  bool Open(const std::byte* touched);
  void Close(Opening& opening);

  LowRange windows_{kWindowCount * size_t{qm::kApertureWindowBytes}, qm::kApertureWindowBytes};
  LowRange registers_;
  std::array<Opening, 2> openings_{{{qm::kColorWindow}, {qm::kDepthWindow}}};
  HWND lastIdleWindow_ = nullptr;
  struct sigaction previousAction_ {};
};

}  // namespace sim
