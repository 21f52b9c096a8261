/*
 * Fills a grid of three by two panels, each drawn by its own function around the origin.
 * DrawSoftwareSampler moves the origin to the middle of a panel and saves the attributes around
 * each drawing, so the functions may leave stipples, blending, widths and logic operations set.
 * Angles are counted in turns, and shapes stay within about 92 units of the middle.
 */
#include <array>
#include <cmath>
#include <numbers>

#include "demo/scenes.h"
#include "sim/runtime/gl.h"

namespace demo {
namespace {

constexpr double kTurn = 2 * std::numbers::pi;

void VertexAt(double turns, double radius) {
  glVertex2d(radius * std::cos(turns * kTurn), radius * std::sin(turns * kTurn));
}

void SetHue(double turns) {
  // Swings between 0.2 and 1, with the peaks a third of a turn apart: at 0 turns red is 1, while
  // green and blue are 0.4.
  const auto channel = [&](double phase) { return 0.6 + 0.4 * std::cos((turns - phase) * kTurn); };
  glColor3d(channel(0), channel(1.0 / 3), channel(2.0 / 3));
}

void DrawDisc(double x, double y, double radius) {
  constexpr int kCorners = 48;
  glPushMatrix();
  glTranslated(x, y, 0);
  glBegin(GL_POLYGON);
  for (int i = 0; i < kCorners; ++i) VertexAt(static_cast<double>(i) / kCorners, radius);
  glEnd();
  glPopMatrix();
}

void DrawThreeDiscs() {
  for (double turns : {0.25, 0.25 + 1.0 / 3, 0.25 + 2.0 / 3}) {
    SetHue(turns);
    DrawDisc(34 * std::cos(turns * kTurn), 34 * std::sin(turns * kTurn), 56);
  }
}

void DrawSpokes(int count) {
  for (int i = 0; i < count; ++i) {
    const double turns = static_cast<double>(i) / count;
    // The width cannot change between glBegin and glEnd, so each spoke is a batch of its own.
    glLineWidth(static_cast<float>(1 + i % 3));
    glBegin(GL_LINES);
    SetHue(turns);
    VertexAt(turns, 14);
    VertexAt(turns, 92);
    glEnd();
  }
}

void StippledPolygons() {
  std::array<GLubyte, 128> diagonals;
  // Four bytes make one row of 32 pixels. The doubled pattern turns the byte round: row 0 holds
  // 0xF0, row 1 0x78 and row 5 0x87.
  for (size_t i = 0; i < diagonals.size(); ++i) diagonals[i] = 0xF0F0 >> (i / 4 % 8);
  glPolygonStipple(diagonals.data());
  glEnable(GL_POLYGON_STIPPLE);
  DrawThreeDiscs();
}

void StippledLines() {
  glLineStipple(2, 0x1C47);
  glEnable(GL_LINE_STIPPLE);
  DrawSpokes(24);
}

void ExclusiveOr() {
  glLogicOp(GL_XOR);
  glEnable(GL_COLOR_LOGIC_OP);
  DrawThreeDiscs();
}

// The chip only approximates smooth primitives. A stipple that hides nothing hands them to the software rasterizer.
void EnableSmooth(GLenum kind) {
  glEnable(GL_POLYGON_STIPPLE);
  glEnable(kind);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void SmoothPoints() {
  EnableSmooth(GL_POINT_SMOOTH);
  for (int i = 1; i < 140; ++i) {
    constexpr double kGoldenAngle = 0.381966;
    glPointSize(2 + static_cast<float>(i) / 17);
    glBegin(GL_POINTS);
    SetHue(i / 140.0);
    VertexAt(i * kGoldenAngle, 7.6 * std::sqrt(i));
    glEnd();
  }
}

void SmoothLines() {
  EnableSmooth(GL_LINE_SMOOTH);
  DrawSpokes(36);
}

void SmoothPolygons() {
  EnableSmooth(GL_POLYGON_SMOOTH);
  glBegin(GL_TRIANGLES);
  for (double turns = 0.01; turns < 1; turns += 0.1) {
    glColor3f(1, 1, 1);
    VertexAt(turns, 8);
    SetHue(turns);
    VertexAt(turns, 92);
    VertexAt(turns + 0.07, 70);
  }
  glEnd();
}

}  // namespace

void DrawSoftwareSampler() {
  glClearColor(0.08f, 0.08f, 0.12f, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION);
  glOrtho(0, kWidth, 0, kHeight, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  for (int panel = 0;
       auto draw : {SmoothPoints, SmoothLines, SmoothPolygons, StippledPolygons, StippledLines, ExclusiveOr}) {
    // Panel 4 is column 1 of row 1, with its middle at 320, 360. The column must be worked out
    // before the increment.
    const int column = panel % 3, row = panel++ / 3;
    glLoadIdentity();
    glTranslated((column + 0.5) * kWidth / 3, (row + 0.5) * kHeight / 2, 0);
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    draw();
    glPopAttrib();
  }
}

}  // namespace demo
