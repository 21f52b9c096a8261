/*
 * Draws a square tunnel from one wall, compiled into a display list and called four times. Unit 0
 * holds bricks and unit 1 a light map, while the vertex colours fade the far end to black.
 * LoadTexture acts on the active unit and its bound texture, so each must be selected before its
 * loader runs.
 */
#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "demo/scenes.h"
#include "sim/runtime/gl.h"

namespace demo {
namespace {

using Rgb = std::array<GLfloat, 3>;

constexpr int kBays = 8;  // each two units long, with a lamp on every side

template <class Paint>
void LoadTexture(GLenum internalFormat, int size, Paint paint) {
  std::vector<Rgb> texels;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) texels.push_back(paint(x, y));
  }
  // Goes down to 1 x 1, which the mipmap filter needs for a complete texture. The size must be a
  // power of two.
  for (int level = 0; size > 0; ++level, size /= 2) {
    glTexImage2D(GL_TEXTURE_2D, level, internalFormat, size, size, 0, GL_RGB, GL_FLOAT, texels.data());
    // The next level takes the place of the first quarter.
    for (int i = 0, half = size / 2; i < half * half; ++i) {
      // The lower left of four source texels. At size 4, i = 3 gives 10, and 10, 11, 14 and 15 are
      // averaged. The corner is never below i, so no texel is overwritten before it is read.
      const int corner = i / half * 2 * size + i % half * 2;
      for (int c = 0; c < 3; ++c) {
        texels[i][c] =
            (texels[corner][c] + texels[corner + 1][c] + texels[corner + size][c] + texels[corner + size + 1][c]) / 4;
      }
    }
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  glEnable(GL_TEXTURE_2D);
}

void LoadBricks() {
  std::minstd_rand random;
  LoadTexture(GL_COMPRESSED_RGB_S3TC_DXT1_EXT, 256, [&](int x, int y) -> Rgb {
    // Odd courses shift by half a brick, and the remainder wraps them at the edge: x = 240 in
    // course 1 gives 16.
    const int course = y / 32, along = (x + course % 2 * 32) % 256;
    const float grain = static_cast<float>(random() % 100) / 700;
    if (y % 32 < 3 || along % 64 < 3) return {0.55f + grain, 0.53f + grain, 0.48f + grain};
    const float tint = static_cast<float>((course * 7 + along / 64 * 3) % 5) / 25;
    return {0.52f + tint + grain, 0.24f + tint / 2 + grain, 0.16f + grain};
  });
}

void LoadLightMap() {
  LoadTexture(GL_RGB8, 32, [](int x, int y) -> Rgb {
    // 15.5 is the middle of texels 0 to 31. The glow falls from about 1 there to 0.005 in the
    // corners.
    const auto glow = static_cast<float>(std::exp(-(std::pow(x - 15.5, 2) + std::pow(y - 15.5, 2)) / 90));
    return {0.22f + 0.78f * glow, 0.22f + 0.72f * glow, 0.3f + 0.45f * glow};
  });
}

void DrawWall() {
  glBegin(GL_QUAD_STRIP);
  // Nine pairs of vertices bound eight bays, and both textures repeat once in each.
  for (int bay = 0; bay <= kBays; ++bay) {
    for (int top : {0, 1}) {
      glMultiTexCoord2iARB(GL_TEXTURE0_ARB, bay, top);
      glMultiTexCoord2iARB(GL_TEXTURE1_ARB, bay, top);
      const float dimming = 1 - static_cast<float>(bay) / kBays;
      glColor3f(dimming, dimming, dimming);
      glVertex3i(-1, 2 * top - 1, -2 * bay);
    }
  }
  glEnd();
}

}  // namespace

void DrawCorridor() {
  glClear(GL_COLOR_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION);
  glFrustum(-0.2, 0.2, -0.15, 0.15, 0.3, 20);
  glMatrixMode(GL_MODELVIEW);
  glRotatef(-14, 0, 1, 0);
  glTranslatef(-0.2f, 0.1f, 0.6f);

  glBindTexture(GL_TEXTURE_2D, 1);
  LoadBricks();
  glActiveTextureARB(GL_TEXTURE1_ARB);
  glBindTexture(GL_TEXTURE_2D, 2);
  LoadLightMap();

  const GLuint wall = glGenLists(1);
  glNewList(wall, GL_COMPILE);
  DrawWall();
  // Part of the list, so every call leaves the matrix a quarter turn on, ready for the next side.
  glRotatef(90, 0, 0, 1);
  glEndList();
  for (int side = 0; side < 4; ++side) glCallList(wall);
}

}  // namespace demo
