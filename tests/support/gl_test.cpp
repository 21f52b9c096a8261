/*
 * Runs the simulated machine for the GL tests and fetches its pictures. Open boots a machine and
 * adds a window, and the first window added becomes the one that the picture methods read. GL
 * commands go to the current context, however, which is that of the latest window added. So with
 * several windows, a test has to make the main context current again before it draws for or reads
 * back the main window.
 */
#include "tests/support/gl_test.h"

#include <ostream>
#include <stdexcept>

std::ostream& operator<<(std::ostream& out, Path path) {
  return out << (path == Path::kChip ? "on the chip" : "in software");
}

void UsePath(Path path) {
  const auto set = path == Path::kSoftware ? glEnable : glDisable;
  set(GL_POLYGON_STIPPLE);
  set(GL_LINE_STIPPLE);
}

void UsePixelSpace(int width, int height) {
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, width, 0, height, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

void SetColor(uint32_t color) {
  glColor3ub(static_cast<GLubyte>(color >> 16), static_cast<GLubyte>(color >> 8), static_cast<GLubyte>(color));
}

void ClearTo(uint32_t color) {
  const auto channel = [&](int shift) { return static_cast<float>(color >> shift & 0xFF) / 255; };
  // Alpha is cleared to 0, whereas SetColor draws with alpha 1, so ReadBack can tell background
  // from drawing.
  glClearColor(channel(16), channel(8), channel(0), 0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Both have room for the longest answer, a matrix, and give its first value.
GLint GetInteger(GLenum name) {
  // The zeros are what the caller gets if GL rejects the name and writes nothing.
  GLint values[16] = {};
  glGetIntegerv(name, values);
  return values[0];
}

GLfloat GetFloat(GLenum name) {
  GLfloat values[16] = {};
  glGetFloatv(name, values);
  return values[0];
}

void GlTest::Open(const Scene& scene) {
  sim::MachineConfig config = scene.machine;
  config.display.bits = scene.bits;
  Boot(config);
  AddWindow(scene);
}

void GlTest::Boot(const sim::MachineConfig& config) {
  // Also forgets the main window, or AddWindow would keep a handle from the old machine.
  Close();
  machine_.emplace(config);
}

GlWindow GlTest::AddWindow(const Scene& scene) {
  GlWindow added;
  added.window = machine().OpenWindow({{scene.x, scene.y, scene.width, scene.height}, scene.format});
  added.dc = machine().Dc(added.window);
  added.context = wglCreateContext(added.dc);
  if (!added.context) throw std::runtime_error("the driver refuses to create a context");
  if (!wglMakeCurrent(added.dc, added.context)) throw std::runtime_error("the driver refuses to bind a context");
  if (!main_.window) main_ = added;
  if (!scene.untouched) {
    UsePixelSpace(scene.width, scene.height);
    glDisable(GL_DITHER);
  }
  if (scene.path == Path::kSoftware) UsePath(scene.path);
  return added;
}

void GlTest::Close() {
  machine_.reset();
  main_ = {};
}

sim::Image GlTest::Present() {
  SwapBuffers(dc());
  return machine().WindowImage(window());
}

sim::Image GlTest::Front() {
  glFlush();
  return machine().WindowImage(window());
}

sim::Image GlTest::Screen() {
  glFlush();
  return machine().Screen();
}

sim::Image GlTest::ReadBack() {
  const sim::Rect rect = machine().WindowRect(window());
  // GL delivers rows from the bottom up, hence the flag. On a little-endian machine the BGRA bytes
  // 00 00 FF 80 read as 0x80FF0000.
  sim::Image image{rect.width, rect.height, 32, true, std::vector<uint32_t>(rect.width * rect.height)};
  glReadPixels(0, 0, rect.width, rect.height, GL_BGRA_EXT, GL_UNSIGNED_BYTE, image.pixels.data());
  return image;
}
