// What the tests of the window layer share: one window on a 16-bit display, and a square to draw into it.
#pragma once

#include "os/win32.h"
#include "sim/loader/driver.h"
#include "tests/support/gl_test.h"
#include "wire/escape.h"
#include "wire/lock_page.h"

using qm::EscapeCode;

inline constexpr sim::Rect kClient{37, 21, 200, 100};
inline constexpr sim::Rect kSquare{10, 10, 10, 10};
inline constexpr sim::PixelFormat kDepth16{.depthBits = 16, .stencil = false};
inline constexpr char kSpecialClass[] = "KorvaneScreenSaver";

inline Scene WindowAt(const sim::Rect& rect = kClient, int bits = 16) {
  return {.bits = bits, .width = rect.width, .height = rect.height, .x = rect.x, .y = rect.y, .format = kDepth16};
}

inline bool Contains(const sim::Rect& rect, int x, int y) {
  return x >= rect.x && x < rect.x + rect.width && y >= rect.y && y < rect.y + rect.height;
}

inline void DrawRect(const sim::Rect& rect, uint32_t color = kRed) {
  SetColor(color);
  glRecti(rect.x, rect.y, rect.x + rect.width, rect.y + rect.height);
}

// A red square on blue. The green one behind it fails the depth test.
inline void DrawFrame() {
  glEnable(GL_DEPTH_TEST);
  ClearTo(kBlue);
  DrawRect(kSquare, kRed);
  DrawRect(kSquare, kGreen);
}

inline testing::AssertionResult ShowsFrame(const sim::Image& image) { return ShowsRect(image, kSquare, kRed, kBlue); }

inline sim::Rect GetRect(GLenum name) {
  GLint values[4] = {};
  glGetIntegerv(name, values);
  return {values[0], values[1], values[2], values[3]};
}

class IcdTest : public GlTest {
 protected:
  sim::Driver& driver() { return machine().driver(); }
  sim::Faults& faults() { return machine().faults(); }

  // A window with no context yet.
  HDC NewDc(const sim::Rect& rect = kClient, const sim::PixelFormat& format = {}, const char* className = "Sample") {
    return machine().Dc(machine().OpenWindow({rect, format, className}));
  }

  sim::Image Swap(const GlWindow& shown) {
    SwapBuffers(shown.dc);
    return machine().WindowImage(shown.window);
  }

  // Draws a frame into the main window, and says whether it reached the screen.
  testing::AssertionResult Draws() {
    DrawFrame();
    return ShowsFrame(Present());
  }
};
