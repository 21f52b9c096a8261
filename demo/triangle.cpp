/*
 * Draws one triangle straight in clip coordinates, with red, green and blue corners that the
 * shading blends.
 */
#include "demo/scenes.h"
#include "sim/runtime/gl.h"

namespace demo {

void DrawTriangle() {
  glClearColor(0.05f, 0.05f, 0.1f, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  glBegin(GL_TRIANGLES);
  glColor3f(1, 0, 0);
  glVertex2f(-0.8f, -0.8f);
  glColor3f(0, 1, 0);
  glVertex2f(0.8f, -0.8f);
  glColor3f(0, 0, 1);
  glVertex2f(0, 0.8f);
  glEnd();
}

}  // namespace demo
