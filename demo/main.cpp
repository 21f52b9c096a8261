// Draws each scene through the driver on the simulated machine, and writes the screen to <folder>/<scene>.png.
#include <cstdio>
#include <string>

#include "demo/scenes.h"
#include "sim/machine.h"
#include "sim/runtime/gl.h"

namespace {

struct Scene {
  const char* name;
  void (*draw)();
  // Also selects the desktop colour in Show, which has one value for 16 bits and one for 32.
  int displayBits = 32;
  bool covered = false;  // drawn straight to the screen, around two other windows
};

constexpr Scene kScenes[] = {
    {"triangle", demo::DrawTriangle},
    {"rings", demo::DrawRings},
    {"corridor", demo::DrawCorridor},
    {"software", demo::DrawSoftwareSampler},
    {"pixels", demo::DrawPixelSampler},
    {.name = "covered", .draw = demo::DrawRings, .displayBits = 16, .covered = true},
};

// Returns false so that Show can report a failure and leave in one statement.
bool Fail(const Scene& scene, const char* reason) {
  std::fprintf(stderr, "%s: %s\n", scene.name, reason);
  return false;
}

bool Show(const Scene& scene, const std::string& folder) {
  constexpr int kMargin = 20;
  constexpr uint32_t kDesktop16 = 0x2A4B, kDesktop32 = 0x2F4858;
  // A new machine for each scene, so no GL state or screen content carries over. The margin leaves
  // 20 pixels of desktop visible on every side.
  sim::Machine machine({.display = {demo::kWidth + 2 * kMargin, demo::kHeight + 2 * kMargin, scene.displayBits}});
  machine.FillScreen(scene.displayBits == 16 ? kDesktop16 : kDesktop32);
  const sim::Rect rect{kMargin, kMargin, demo::kWidth, demo::kHeight};
  // A covered scene has a single buffer, so its drawing goes to the screen with no swap.
  const HDC dc = machine.Dc(machine.OpenWindow({rect, {.doubleBuffer = !scene.covered}}));
  if (scene.covered) {
    machine.Cover({380, 0, 300, 230});
    machine.Cover({120, 300, 140, 110});
  }
  const HGLRC context = wglCreateContext(dc);
  if (!context || !wglMakeCurrent(dc, context)) return Fail(scene, "the driver gives no context");

  scene.draw();
  if (glGetError() != GL_NO_ERROR) return Fail(scene, "a GL command failed");
  // Commands may still be queued, and a single-buffered scene has no swap to push them out before
  // the screen is read.
  glFinish();
  if (!scene.covered) SwapBuffers(dc);

  const std::string path = folder + "/" + scene.name + ".png";
  if (!machine.Screen().WritePng(path)) return Fail(scene, "cannot write the picture");
  std::puts(path.c_str());
  return true;
}

}  // namespace

// Exits with 2 for wrong usage and with 1 at the first scene that fails, leaving the later ones
// undrawn. The folder is used as given and is not created here.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder for the pictures>\n", argv[0]);
    return 2;
  }
  for (const Scene& scene : kScenes) {
    if (!Show(scene, argv[1])) return 1;
  }
}
