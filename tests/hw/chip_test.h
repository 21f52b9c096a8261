// The fixture for tests of drawing on the chip.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "tests/support/gl_test.h"
#include "tests/support/packet_log.h"

class ChipTest : public GlTest {
 protected:
  static constexpr int kSide = 64;
  static constexpr int kAllPixels = kSide * kSide;
  static constexpr sim::Rect kWholeWindow{0, 0, kSide, kSide};

  void OpenCleared(const Scene& scene = {}) {
    Open(scene);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  }

  // Anticlockwise, with the texture coordinates of both units running from 0 to `repeat`.
  static void DrawQuad(const sim::Rect& rect = kWholeWindow, float z = 0, float repeat = 1) {
    glBegin(GL_QUADS);
    for (const auto& [s, t] : {std::array{0, 0}, {1, 0}, {1, 1}, {0, 1}}) {
      for (GLenum unit : {GL_TEXTURE0_ARB, GL_TEXTURE1_ARB}) glMultiTexCoord2fARB(unit, s * repeat, t * repeat);
      glVertex3f(rect.x + s * rect.width, rect.y + t * rect.height, z);
    }
    glEnd();
  }

  // Whether `draw` sends any draw packet.
  bool UsesChip(const std::function<void()>& draw = [] { DrawQuad(); }) {
    PacketLog log(machine());
    draw();
    return !log.All<sim::DrawPacket>().empty();
  }

  // Binds a new texture of one texel, from 0xAARRGGBB, on a unit, which it enables and leaves active.
  static void UseSolidTexture(unsigned unit, GLenum internalFormat, uint32_t texel, GLenum mode = GL_MODULATE) {
    GLuint name = 0;
    glActiveTextureARB(GL_TEXTURE0_ARB + unit);
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, 1, 1, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE, &texel);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, mode);
    glEnable(GL_TEXTURE_2D);
  }
};
