/*
 * Opens the colour and depth windows on demand from a SIGSEGV handler. A touch of a closed window
 * arrives in OnFault, and Open looks up the surface that the window's register describes and maps
 * its file there before the access is repeated. Close unmaps the window, so that the next touch
 * reads the register again. The handler finds its object through theAperture, so only one Aperture
 * can be in use at a time.
 */
#include "sim/kernel/aperture.h"

#include "os/cpu.h"
#include "sim/loader/module.h"
#include "sim/misuse.h"
#include "sim/system.h"

namespace sim {
namespace {

constexpr size_t kRegisterAreaBytes =
    RoundUp(qm::ApertureRegister(Aperture::kWindowCount) * sizeof(uint32_t), kPageBytes);

// For the fault handler, which must pass on a fault that is not ours without touching the system.
Aperture* theAperture = nullptr;

}  // namespace

Aperture::Aperture() : registers_(kRegisterAreaBytes) {
  registers_.MapMemory(0, kRegisterAreaBytes);
  theAperture = this;
  struct sigaction action {};
  action.sa_sigaction = OnFault;
  // SA_NODEFER keeps SIGSEGV unblocked while the handler runs, so a fault inside it is delivered
  // too.
  action.sa_flags = SA_SIGINFO | SA_NODEFER;
  sigaction(SIGSEGV, &action, &previousAction_);
}

Aperture::~Aperture() {
  sigaction(SIGSEGV, &previousAction_, nullptr);
  theAperture = nullptr;
}

void Aperture::MapPrimary(size_t bytes) {
  // The whole window is cleared first, as the earlier screen may have been larger than the new
  // one.
  windows_.Unmap(0, qm::kApertureWindowBytes);
  windows_.MapMemory(0, bytes);
}

void Aperture::CloseWindows() {
  for (Opening& opening : openings_) Close(opening);
}

void Aperture::NoteIdleRequest(HWND window) {
  for (Opening& opening : openings_) {
    // A window stays open only if the same thread asks again for the same desktop window.
    if (window != lastIdleWindow_ || opening.thread != GetCurrentThreadId()) Close(opening);
  }
  lastIdleWindow_ = window;
}

void Aperture::Close(Opening& opening) {
  if (opening.word != 0) windows_.Unmap(opening.window * qm::kApertureWindowBytes, qm::kApertureWindowBytes);
  opening.word = 0;
}

// Either way the access is repeated. For a fault that we cannot mend, the earlier handler then shows where it happened.
void Aperture::OnFault(int, siginfo_t* info, void* context) {
  const auto* touched = static_cast<const std::byte*>(info->si_addr);
  const bool ours = touched >= theAperture->WindowStart(0) && touched < theAperture->WindowStart(kWindowCount);
  if (ours && theAperture->Open(touched)) return Module::ResumeAfterSignal(context);
  sigaction(SIGSEGV, &theAperture->previousAction_, nullptr);
}

bool Aperture::Open(const std::byte* touched) {
  LockedSystem system;
  const auto window = static_cast<uint32_t>((touched - WindowStart(0)) >> qm::kApertureWindowShift);
  const auto position = static_cast<size_t>(touched - WindowStart(window));
  const auto opening = std::ranges::find(openings_, window, &Opening::window);
  if (opening == openings_.end()) {
    ReportMisuse("byte %zu of aperture window %u is touched, where there is no surface", position, window);
    return false;
  }
  const qm::TileWord word{qm::AtomicLoad(Registers()[qm::ApertureRegister(window)])};
  const Surface* surface = system->kernel.memory.SurfaceAround(word.Offset());
  // SurfaceAround goes by the offset alone. Comparing the whole word also catches a register that
  // points into a surface but describes it differently.
  if (!surface || !surface->file || surface->Word().bits != word.bits) {
    ReportMisuse("aperture window %u is used with the word %08X, which describes no live surface", window, word.bits);
    return false;
  }
  // The mapping would not reach this byte, so the repeated access would fault again without end.
  if (position >= surface->file->size()) {
    ReportMisuse("aperture window %u is touched in row %zu of a surface of %u rows", window,
                 position / surface->pixels.stride, surface->rows);
    return false;
  }
  windows_.MapFile(window * qm::kApertureWindowBytes, surface->file->size(), surface->file->descriptor());
  *opening = {window, word.bits, GetCurrentThreadId()};
  return true;
}

}  // namespace sim
