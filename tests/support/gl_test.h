// The fixture for tests that speak GL:
//
//   using DepthTest = GlTest;
//   TEST_F(DepthTest, NearerFragmentsWin) {
//     for (Path path : kPaths) {
//       Open({.bits = 16, .path = path});
//       ...
//       EXPECT_EQ(Present().At(10, 10), kRed) << path;
//
// Whatever the machine holds against the driver fails the test, up to a leak at unload.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <iosfwd>
#include <optional>

#include "sim/machine.h"
#include "sim/runtime/gl.h"
#include "tests/support/images.h"

enum class Path { kChip, kSoftware };
inline constexpr Path kPaths[] = {Path::kChip, Path::kSoftware};
std::ostream& operator<<(std::ostream& out, Path path);

// Sends primitives to the software rasterizer by way of stipples that let everything through, or back to the chip.
void UsePath(Path path);

// Makes x and y window coordinates, with z from -1 (far) to 1 (near), and sets the viewport to match.
void UsePixelSpace(int width, int height);

// Sets the current colour, or clears colour and depth, from 0xRRGGBB.
void SetColor(uint32_t color);
void ClearTo(uint32_t color);

GLint GetInteger(GLenum name);
GLfloat GetFloat(GLenum name);

// One of the driver's options, for a machine's registry.
inline sim::RegistryValue Option(const char* name, const char* text) {
  return {"Software\\Korvane\\Quillmarsh\\OpenGL", name, text};
}

struct Scene {
  int bits = 32;  // of the display; it overrides the one in `machine`
  int width = 64, height = 64;
  int x = 37, y = 21;  // on the screen
  sim::PixelFormat format{};
  Path path = Path::kChip;
  bool untouched = false;  // Leaves all GL state at its defaults. Otherwise: pixel space, and no dithering.
  sim::MachineConfig machine{};
};

struct GlWindow {
  HWND window = nullptr;
  HDC dc = nullptr;
  HGLRC context = nullptr;
};

class GlTest : public testing::Test {
 protected:
  // Starts a fresh machine, in place of any earlier one, with one window whose context is current.
  void Open(const Scene& scene = {});

  // The two halves of Open. The first window added becomes the main one; `bits` and `machine` are not read.
  void Boot(const sim::MachineConfig& config = {});
  GlWindow AddWindow(const Scene& scene = {});

  // Deletes the contexts and unloads the driver, as the end of the test does.
  void Close();

  sim::Machine& machine() { return machine_.value(); }
  HWND window() const { return main_.window; }
  HDC dc() const { return main_.dc; }
  HGLRC context() const { return main_.context; }

  // The main window's pixels on the screen, in GL's coordinates: after a swap, or after only a flush.
  sim::Image Present();
  sim::Image Front();

  // The whole screen after a flush, with y counted downwards.
  sim::Image Screen();

  // The read buffer of the main window through glReadPixels, as 32-bit pixels with alpha.
  sim::Image ReadBack();

  void TearDown() override { Close(); }

 private:
  std::optional<sim::Machine> machine_;
  GlWindow main_;
};

// Checks, and so clears, the recorded error.
#define EXPECT_GL_ERROR(error) EXPECT_EQ(glGetError(), static_cast<GLenum>(error))
