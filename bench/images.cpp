// Images on their way into the frame buffer, out of it, and into textures.
#include <algorithm>
#include <utility>
#include <vector>

#include "bench/photograph.h"
#include "bench/rig.h"

namespace bench {
namespace {

// Higher than the 480 rows of the window, so the check compares only the rows that can be seen.
constexpr int kTextureSize = 512;

void DrawPhotograph(const std::vector<GLubyte>& rgb) {
  // Puts the first row at the bottom of the window. A row is 640 * 3 = 1920 bytes, a multiple of
  // the default alignment of 4, so the tightly packed bytes need no padding.
  glRasterPos2i(0, 0);
  glDrawPixels(kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
}

void DrawPixels16(benchmark::State& state) {
  // A 5-bit channel has steps of about 8 in 255, so rounding to the nearest one is off by about 4
  // at most.
  constexpr double kErrorOf565 = 4;
  Rig rig(state, 16);
  const std::vector<GLubyte> rgb = PhotographBytes(kWidth, kHeight, 3);
  const auto frame = [&] { DrawPhotograph(rgb); };
  rig.Measure(kWidth * kHeight, frame, [&] { return PhotographError(rig.Present(), kWidth, kHeight) < kErrorOf565; });
}
BENCHMARK(DrawPixels16);

void ReadPixels(benchmark::State& state) {
  Rig rig(state);
  // Drawn once, outside the frame. The bytes can be a temporary, because glDrawPixels has finished
  // with client memory when it returns.
  DrawPhotograph(PhotographBytes(kWidth, kHeight, 3));
  std::vector<GLubyte> rgba(4 * kWidth * kHeight);
  const auto frame = [&] { glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data()); };
  // An exact match, alpha included: PhotographBytes gives 255 there, so the read must return
  // opaque pixels.
  rig.Measure(kWidth * kHeight, frame, [&] { return rgba == PhotographBytes(kWidth, kHeight, 4); });
}
BENCHMARK(ReadPixels);

// Defines the texture anew and draws with it, a texel to a pixel, which is what makes it resident.
void MeasureTexImage(benchmark::State& state, GLenum internalFormat, double allowedError) {
  constexpr GLuint kName = 1;
  Rig rig(state);
  const std::vector<GLubyte> rgba = PhotographBytes(kTextureSize, kTextureSize, 4);
  glBindTexture(GL_TEXTURE_2D, kName);
  // Nearest filtering hands each texel to its pixel unblended, and this minifying filter also does
  // without the mipmaps that are not supplied.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glEnable(GL_TEXTURE_2D);

  const auto frame = [&] {
    // Reuses the bound name, so each frame replaces the whole image, and the draw below cannot be
    // served by the texels of the frame before.
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, kTextureSize, kTextureSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba.data());
    glBegin(GL_QUADS);
    for (const auto& [s, t] : {std::pair{0, 0}, {1, 0}, {1, 1}, {0, 1}}) {
      glTexCoord2i(s, t);
      glVertex2i(s * kTextureSize, t * kTextureSize);
    }
    glEnd();
  };
  rig.Measure(kTextureSize * kTextureSize, frame, [&] {
    GLint resident = GL_FALSE, format = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_RESIDENT, &resident);
    // Guards against a picture that looks right but was stored in another format than the one
    // being measured.
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
    return resident && static_cast<GLenum>(format) == internalFormat &&
           PhotographError(rig.Present(), kTextureSize, std::min(kTextureSize, kHeight)) <= allowedError;
  });
}

void TexImage(benchmark::State& state) { MeasureTexImage(state, GL_RGBA8, 0); }
BENCHMARK(TexImage);

// The format is lossy, so a mean error of 3 in 255 is allowed, where RGBA8 must match exactly.
void DxtEncode(benchmark::State& state) { MeasureTexImage(state, GL_COMPRESSED_RGB_S3TC_DXT1_EXT, 3); }
BENCHMARK(DxtEncode);

}  // namespace
}  // namespace bench
