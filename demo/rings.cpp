/*
 * Draws the floor first, textured but unlit, then switches on the light and draws two tori that
 * pass through each other. The background is cleared to the fog colour, so that the far floor
 * fades into it without an edge. The matrices are multiplied onto what is there, so a frame needs
 * a context where they are still the identity.
 */
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "demo/scenes.h"
#include "sim/runtime/gl.h"

namespace demo {
namespace {

using Color = std::array<GLfloat, 4>;

constexpr Color kSky{0.70f, 0.78f, 0.86f, 1};

void SetUpView() {
  constexpr double kHalfHeight = 0.4, kHalfWidth = kHalfHeight * kWidth / kHeight;
  glMatrixMode(GL_PROJECTION);
  glFrustum(-kHalfWidth, kHalfWidth, -kHalfHeight, kHalfHeight, 1, 60);
  glMatrixMode(GL_MODELVIEW);
  glTranslatef(0, 0, -5.5f);
  glRotatef(14, 1, 0, 0);
  glRotatef(-28, 0, 1, 0);

  glEnable(GL_DEPTH_TEST);
  glEnable(GL_FOG);
  glFogi(GL_FOG_MODE, GL_LINEAR);
  glFogf(GL_FOG_START, 5);
  glFogf(GL_FOG_END, 26);
  glFogfv(GL_FOG_COLOR, kSky.data());
}

void LoadCheckerTexture() {
  constexpr int kSize = 64;
  for (int level = 0, size = kSize; size > 0; ++level, size /= 2) {
    std::vector<GLubyte> texels;
    for (int i = 0; i < size * size; ++i) {
      // Equal halves in both directions make a light square, which gives two by two squares to a
      // level. At size 1 both tests compare with 0 and would give light, so that level takes 160,
      // the mean of 230 and 90.
      const bool light = (i % size < size / 2) == (i / size < size / 2);
      texels.push_back(size == 1 ? 160 : light ? 230 : 90);
    }
    // Rows of the two smallest levels are shorter than the default alignment of 4 bytes, with
    // which GL would read past the vector.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, level, GL_RGB8, size, size, 0, GL_LUMINANCE, GL_UNSIGNED_BYTE, texels.data());
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
}

// In tiles, because fog may be worked out for each vertex only.
void DrawFloor() {
  constexpr int kReach = 40, kTile = 2;
  LoadCheckerTexture();
  glEnable(GL_TEXTURE_2D);
  glColor3f(0.75f, 0.85f, 0.7f);
  for (int z = -kReach; z < kReach; z += kTile) {
    glBegin(GL_QUAD_STRIP);
    for (int x = -kReach; x <= kReach; x += kTile) {
      for (int edge : {z, z + kTile}) {
        glTexCoord2i(x / kTile, edge / kTile);
        glVertex3d(x, -1.4, edge);
      }
    }
    glEnd();
  }
  glDisable(GL_TEXTURE_2D);
}

void DrawRing(const Color& color) {
  constexpr int kAround = 96, kAcross = 48;
  constexpr double kTurn = 2 * std::numbers::pi, kThickness = 0.32;
  glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, color.data());
  for (int segment = 0; segment < kAround; ++segment) {
    glBegin(GL_TRIANGLE_STRIP);
    for (int step = 0; step <= kAcross; ++step) {
      for (int edge : {segment, segment + 1}) {
        const double around = kTurn * edge / kAround, across = kTurn * step / kAcross;
        const double radius = 1 + kThickness * std::cos(across);
        glNormal3d(std::cos(around) * std::cos(across), std::sin(around) * std::cos(across), std::sin(across));
        glVertex3d(radius * std::cos(around), radius * std::sin(around), kThickness * std::sin(across));
      }
    }
    glEnd();
  }
}

}  // namespace

void DrawRings() {
  glClearColor(kSky[0], kSky[1], kSky[2], 0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  SetUpView();
  DrawFloor();

  constexpr Color kSun{0.5f, 1, 0.8f, 0}, kShine{0.9f, 0.9f, 0.9f, 1};
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  // The position goes through the modelview matrix of this moment, so it is set after the view and
  // before the rings' own moves. Its last component of 0 makes it a direction.
  glLightfv(GL_LIGHT0, GL_POSITION, kSun.data());
  glMaterialfv(GL_FRONT, GL_SPECULAR, kShine.data());
  glMaterialf(GL_FRONT, GL_SHININESS, 40);
  glTranslatef(-0.55f, 0, 0);
  DrawRing({0.85f, 0.3f, 0.15f, 1});
  // The second centre lies at 0.55. Its tube crosses the axis around 0.55 - 1 = -0.45, inside the
  // hole of the first ring, which reaches from -1.23 to 0.13.
  glTranslatef(1.1f, 0, 0);
  glRotatef(-75, 1, 0, 0);
  DrawRing({0.15f, 0.4f, 0.85f, 1});
}

}  // namespace demo
