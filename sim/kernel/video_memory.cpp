/*
 * Keeps the list of surfaces and charges them to the first heap. The screen is the list's first
 * entry from construction on: SetMode rebuilds it in place, while CreateSurface appends others and
 * DestroySurface removes them. Besides its heap block, such a surface needs an aperture window of
 * its own and a file that holds its pixels.
 */
#include "sim/kernel/video_memory.h"

#include "sim/misuse.h"

namespace sim {
namespace {

// The offsets kept for the screen, so that no mode runs into a live block. Only what it uses is counted as taken.
constexpr uint32_t kPrimaryExtent = 8 * kMegabyte;

Surface Shape(uint32_t width, uint32_t height, uint32_t bytesPerPixel) {
  return {.pitch = RoundUp(width * bytesPerPixel, qm::kTileRowBytes),
          .rows = RoundUp(height, qm::kTileRows),
          .pixels = {nullptr, static_cast<int>(width), static_cast<int>(height), static_cast<int>(bytesPerPixel)}};
}

}  // namespace

VideoMemory::VideoMemory(const MachineConfig& config)
    : firstHeap_(kPrimaryExtent, config.videoMemory), secondHeap_(qm::kTileBytes, config.secondHeap), surfaces_(1) {
  SetMode(config.display);
}

void VideoMemory::SetMode(const DisplayMode& mode) {
  mode_ = mode;
  Surface& primary = surfaces_.front();
  // The screen has no block from Allocate, so its bytes are counted by hand: the old size goes
  // back, then the new one is taken.
  firstHeap_.freeBytes += primary.CardBytes();
  primary = Shape(mode.width, mode.height, mode.bits / 8);
  firstHeap_.freeBytes -= primary.CardBytes();
  if (primary.CardBytes() > kPrimaryExtent || primary.pitch > qm::TileWord::kMaxPitch) {
    ReportFatal("the card has no mode of %d x %d x %d", mode.width, mode.height, mode.bits);
  }
  primary.pixels.data = aperture.WindowStart(0);
  primary.pixels.stride = static_cast<int>(primary.pitch);
  aperture.MapPrimary(primary.CardBytes());
  aperture.Describe(primary);
}

const Surface* VideoMemory::CreateSurface(uint32_t width, uint32_t height, uint32_t bytesPerPixel) {
  if (width > qm::kApertureRowPixels || height > qm::kApertureRowPixels) return nullptr;
  Surface surface = Shape(width, height, bytesPerPixel);
  surface.window = FreeWindow();
  // Both checks come before Allocate, so a refusal here leaves no block to give back.
  if (surface.pitch > qm::TileWord::kMaxPitch || surface.window == Aperture::kWindowCount) return nullptr;
  surface.offset = firstHeap_.Allocate(surface.CardBytes(), BlockUse::kSurface);
  if (surface.offset == 0) return nullptr;

  // Rows in the file lie a full aperture row apart, whatever the surface's pitch.
  surface.pixels.stride = static_cast<int>(qm::kApertureRowPixels * bytesPerPixel);
  surface.file = std::make_unique<MemoryFile>(surface.pixels.stride * surface.rows);
  surface.pixels.data = surface.file->data();
  aperture.Describe(surface);
  aperture.CloseWindows();
  // A list never moves its elements, so the pointer holds until DestroySurface.
  return &surfaces_.emplace_back(std::move(surface));
}

void VideoMemory::DestroySurface(const Surface& surface) {
  aperture.CloseWindows();
  firstHeap_.Free(surface.offset);
  surfaces_.remove_if([doomed = &surface](const Surface& other) { return &other == doomed; });
}

const Surface* VideoMemory::SurfaceAround(uint32_t offset) const {
  for (const Surface& surface : surfaces_) {
    // One unsigned comparison tests both ends: for a surface at 4096, offset 4000 wraps to
    // 4294967200 and fails.
    if (offset - surface.offset < surface.CardBytes()) return &surface;
  }
  return nullptr;
}

uint32_t VideoMemory::FreeWindow() const {
  uint32_t window = Aperture::kFirstOwnWindow;
  while (std::ranges::find(surfaces_, window, &Surface::window) != surfaces_.end()) ++window;
  return window;
}

}  // namespace sim
