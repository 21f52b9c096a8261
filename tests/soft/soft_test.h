// The fixture and the small drawing helpers of the software rasterizer's tests.
#pragma once

#include <cmath>
#include <cstdint>

#include "tests/support/gl_test.h"

inline constexpr int kSize = 64;

class SoftTest : public GlTest {
 protected:
  // A cleared window, with alpha if it has 32 bits, in which everything is drawn in software.
  void OpenSoft(Scene scene = {}) {
    scene.path = Path::kSoftware;
    scene.format.alpha = scene.bits == 32;
    Open(scene);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  }
};

// 0xAARRGGBB.
inline void SetArgb(uint32_t color) { glColor4ub(color >> 16, color >> 8, color, color >> 24); }

inline void ClearToArgb(uint32_t color) {
  const auto channel = [color](int shift) { return (color >> shift & 0xFF) / 255.0f; };
  glClearColor(channel(16), channel(8), channel(0), channel(24));
  glClear(GL_COLOR_BUFFER_BIT);
}

inline uint32_t ArgbAt(int x, int y) {
  GLubyte pixel[4] = {};
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  return uint32_t{pixel[3]} << 24 | Rgb(pixel[0], pixel[1], pixel[2]);
}

inline int AlphaAt(int x, int y) { return ArgbAt(x, y) >> 24; }

inline int StencilAt(int x, int y) {
  GLubyte value = 0;
  glReadPixels(x, y, 1, 1, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, &value);
  return value;
}

inline float DepthAt(int x, int y) {
  GLfloat value = -1;
  glReadPixels(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &value);
  return value;
}

// Texture coordinates run from 0 to 1 over it.
inline void Quad(float x, float y, float width, float height, float z = 0) {
  glBegin(GL_QUADS);
  for (const auto& [s, t] : {std::pair{0.0f, 0.0f}, {1, 0}, {1, 1}, {0, 1}}) {
    glTexCoord2f(s, t);
    glVertex3f(x + s * width, y + t * height, z);
  }
  glEnd();
}

inline void FillWindow(float z = 0) { Quad(0, 0, kSize, kSize, z); }

inline void Line(float x1, float y1, float x2, float y2) {
  glBegin(GL_LINES);
  glVertex2f(x1, y1);
  glVertex2f(x2, y2);
  glEnd();
}

inline void Point(float x, float y) {
  glBegin(GL_POINTS);
  glVertex2f(x, y);
  glEnd();
}

// The three kinds of primitive take three ways through the fragment operations. Each covers one of the probes.
inline constexpr int kProbes[] = {10, 30, 50};  // on the diagonal

inline void DrawOverProbes(float z = 0) {
  glPushMatrix();
  glTranslatef(0, 0, z);
  Quad(8, 8, 5, 5);
  Line(26.5f, 30.5f, 36.5f, 30.5f);
  Point(50.5f, 50.5f);
  glPopMatrix();
}
