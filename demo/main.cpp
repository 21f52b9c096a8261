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
};

constexpr Scene kScenes[] = {{"triangle", demo::DrawTriangle}, {"rings", demo::DrawRings}};

bool Fail(const Scene& scene, const char* reason) {
  std::fprintf(stderr, "%s: %s\n", scene.name, reason);
  return false;
}

bool Show(const Scene& scene, const std::string& folder) {
  constexpr int kMargin = 20;
  constexpr uint32_t kDesktopColor = 0x2F4858;
  sim::Machine machine({.display = {demo::kWidth + 2 * kMargin, demo::kHeight + 2 * kMargin, 32}});
  machine.FillScreen(kDesktopColor);
  const HDC dc = machine.Dc(machine.OpenWindow({{kMargin, kMargin, demo::kWidth, demo::kHeight}}));
  const HGLRC context = wglCreateContext(dc);
  if (!context || !wglMakeCurrent(dc, context)) return Fail(scene, "the driver gives no context");

  scene.draw();
  if (glGetError() != GL_NO_ERROR) return Fail(scene, "a GL command failed");
  SwapBuffers(dc);

  const std::string path = folder + "/" + scene.name + ".png";
  if (!machine.Screen().WritePng(path)) return Fail(scene, "cannot write the picture");
  std::puts(path.c_str());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder for the pictures>\n", argv[0]);
    return 2;
  }
  for (const Scene& scene : kScenes) {
    if (!Show(scene, argv[1])) return 1;
  }
}
