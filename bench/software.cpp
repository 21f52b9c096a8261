// The software rasterizer, on a 16-bit display. Both benchmarks fill a rectangle with a grid of triangles.
#include <utility>
#include <vector>

#include "bench/photograph.h"
#include "bench/rig.h"

namespace bench {
namespace {

constexpr int kCell = 100;  // two triangles of 5000 pixels
constexpr int kColumns = 6, kRows = 4;
constexpr int kGridWidth = kColumns * kCell, kGridHeight = kRows * kCell;
constexpr int kPixels = kGridWidth * kGridHeight;

// Gives the vertex that is seen at a place in the window.
using Corner = void (*)(float x, float y);

void DrawGrid(Corner corner) {
  glBegin(GL_TRIANGLES);
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      for (const auto& [right, up] : {std::pair{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}})
        corner(static_cast<float>((column + right) * kCell), static_cast<float>((row + up) * kCell));
    }
  }
  glEnd();
}

// The chip's picture of the same frame is the check. Software draws with the chip switched off, which shows that the
// pixels are its own.
void MeasureGrid(Rig& rig, Corner corner) {
  constexpr int kTolerance = 24;  // two steps of a 5-bit channel, and dither
  const auto frame = [corner] { DrawGrid(corner); };
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);  // so that every frame writes every pixel
  frame();
  const sim::Image byChip = rig.Present();
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glFinish();

  // The chip has no stipple, so one that lets everything through sends polygons to software.
  glEnable(GL_POLYGON_STIPPLE);
  rig.machine().SetChipExecution(false);
  rig.Measure(kPixels, frame, [&] {
    glFinish();
    rig.machine().SetChipExecution(true);
    const sim::Image image = rig.Present();
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        if (!IsNear(image.At(x, y), byChip.At(x, y), kTolerance)) return false;
    return kWidth * kHeight - image.Count(0) == kPixels;
  });
}

void SmoothCorner(float x, float y) {
  glColor3f(x / kGridWidth, y / kGridHeight, 1);
  glVertex3f(x, y, (x + y) / (2 * kGridWidth));
}

void SoftSmooth(benchmark::State& state) {
  Rig rig(state, 16);
  MeasureGrid(rig, SmoothCorner);
}
BENCHMARK(SoftSmooth);

// On a plane that is three times as far away at the top of the grid as at the bottom.
void TexturedCorner(float x, float y) {
  const float distance = 2 / (1 - y / (1.5f * kGridHeight));
  glColor4f(1, 0.5f + x / (2 * kGridWidth), 1, 0.75f);
  glTexCoord2f(x * distance / kGridWidth / 2, distance / 2);
  glVertex3f(x * distance, y * distance, -distance);
}

void SoftTextured(benchmark::State& state) {
  constexpr int kTextureSize = 256;
  Rig rig(state, 16);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glFrustum(0, kWidth, 0, kHeight, 1, 10);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kTextureSize, kTextureSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               PhotographBytes(kTextureSize, kTextureSize, 4).data());
  glEnable(GL_TEXTURE_2D);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_BLEND);
  glEnable(GL_DITHER);
  MeasureGrid(rig, TexturedCorner);
}
BENCHMARK(SoftTextured);

}  // namespace
}  // namespace bench
