/*
 * Draws a Julia set as colour indices, then uses the pixels on the screen as the source for
 * recoloured, mirrored, scaled and negated copies, and ends with a caption in a bitmap font. The
 * first image must be in place before anything is read from it. Zoom and transfer settings persist
 * from one copy to the next, so the negative comes last.
 */
#include <array>
#include <complex>
#include <string_view>
#include <vector>

#include "demo/scenes.h"
#include "sim/runtime/gl.h"

namespace demo {
namespace {

constexpr int kSide = 128;
// A power of two, as GL requires of the size of an index map.
constexpr int kShades = 32;

// How soon each point escapes a Julia set.
std::vector<GLubyte> EscapeTimes() {
  std::vector<GLubyte> times;
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      std::complex<double> z(3.0 * x / kSide - 1.5, 3.0 * y / kSide - 1.5);
      GLubyte time = 0;
      // std::norm is the squared magnitude, so 4 stands for a radius of 2. Stopping at 31 keeps
      // each time a valid index into the 32 shades.
      for (; time < kShades - 1 && std::norm(z) < 4; ++time) z = z * z + std::complex(-0.4, 0.62);
      times.push_back(time);
    }
  }
  return times;
}

void LoadColorMaps() {
  for (const auto& [map, exponent] :
       {std::pair{GL_PIXEL_MAP_I_TO_R, 0.6f}, {GL_PIXEL_MAP_I_TO_G, 1.2f}, {GL_PIXEL_MAP_I_TO_B, 4.0f}}) {
    std::array<GLfloat, kShades> ramp;
    // All ramps run from 0 to 1 but bend differently: shade 16 gives about 0.67 red, 0.45 green
    // and 0.07 blue.
    for (int i = 0; i < kShades; ++i) ramp[i] = std::pow(static_cast<float>(i) / (kShades - 1), exponent);
    glPixelMapfv(map, kShades, ramp.data());
  }
}

// One list for each letter, named by its character code.
void LoadFont() {
  constexpr int kRows = 7, kScale = 4;
  constexpr struct {
    char letter;
    GLubyte rows[kRows];  // five bits each, from the top
  } kGlyphs[] = {
      {'A', {14, 17, 17, 31, 17, 17, 17}}, {'H', {17, 17, 17, 31, 17, 17, 17}}, {'I', {14, 4, 4, 4, 4, 4, 14}},
      {'L', {16, 16, 16, 16, 16, 16, 31}}, {'M', {17, 27, 21, 21, 17, 17, 17}}, {'Q', {14, 17, 17, 17, 21, 18, 13}},
      {'R', {30, 17, 17, 30, 20, 18, 17}}, {'S', {15, 16, 16, 14, 1, 1, 30}},   {'U', {17, 17, 17, 17, 17, 17, 14}}};
  // Bit x of a row is then pixel x. It must be set before the lists are compiled, since glBitmap
  // unpacks its data at that time.
  glPixelStorei(GL_UNPACK_LSB_FIRST, GL_TRUE);
  for (const auto& [letter, rows] : kGlyphs) {
    std::array<GLuint, kRows * kScale> bits{};
    for (int y = 0; y < kRows * kScale; ++y) {
      // Glyph rows start at the top and bitmap rows at the bottom, so y = 0 reads rows[6]. The
      // highest of the five bits fills columns 0 to 3.
      for (int x = 0; x < 5 * kScale; ++x) bits[y] |= (rows[kRows - 1 - y / kScale] >> (4 - x / kScale) & 1u) << x;
    }
    glNewList(letter, GL_COMPILE);
    // Moves on by 28 pixels, 20 for the letter and 8 for the gap.
    glBitmap(5 * kScale, kRows * kScale, 0, 0, 7 * kScale, 0, reinterpret_cast<const GLubyte*>(bits.data()));
    glEndList();
  }
}

}  // namespace

void DrawPixelSampler() {
  constexpr int kLeft = 24, kTopRow = 328, kStep = 154;
  glClearColor(0.16f, 0.2f, 0.26f, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  glOrtho(0, kWidth, 0, kHeight, -1, 1);

  // Indices through the colour maps, and the same read back and drawn with red and blue exchanged.
  LoadColorMaps();
  glRasterPos2i(kLeft, kTopRow);
  glDrawPixels(kSide, kSide, GL_COLOR_INDEX, GL_UNSIGNED_BYTE, EscapeTimes().data());
  std::vector<GLubyte> colors(kSide * kSide * 3);
  glReadPixels(kLeft, kTopRow, kSide, kSide, GL_RGB, GL_UNSIGNED_BYTE, colors.data());
  glRasterPos2i(kLeft + kStep, kTopRow);
  glDrawPixels(kSide, kSide, GL_BGR_EXT, GL_UNSIGNED_BYTE, colors.data());

  const auto copy = [](int x, int y, float zoomX, float zoomY) {
    glRasterPos2i(x, y);
    glPixelZoom(zoomX, zoomY);
    glCopyPixels(kLeft, kTopRow, kSide, kSide, GL_COLOR);
  };
  // A negative zoom draws leftwards, so the raster position is the right edge: 460, for a copy
  // that covers 332 to 460.
  copy(kLeft + 2 * kStep + kSide, kTopRow, -1, 1);
  // 2.2 * 128 is about 282, so the top is near 306, below the source at 328.
  copy(kLeft, 24, 2.2f, 2.2f);
  for (int i = 0; i < 3; ++i) copy(kLeft + 2 * kStep + i * 100, 24, 0.7f - 0.2f * static_cast<float>(i), 0.7f);

  // A negative.
  for (GLenum scale : {GL_RED_SCALE, GL_GREEN_SCALE, GL_BLUE_SCALE}) glPixelTransferf(scale, -1);
  // With the scale of -1 this gives 1 - c, so 0.25 becomes 0.75.
  for (GLenum bias : {GL_RED_BIAS, GL_GREEN_BIAS, GL_BLUE_BIAS}) glPixelTransferf(bias, 1);
  copy(kLeft + 3 * kStep, kTopRow, 1, 1);

  LoadFont();
  constexpr std::string_view kCaption = "QUILLMARSH";
  for (int line = 0; line < 3; ++line) {
    // Must come before glRasterPos2i, which stores the current colour for the bitmaps that follow.
    glColor3d(1 - 0.3 * line, 0.9, 0.4 + 0.3 * line);
    glRasterPos2i(kLeft + 2 * kStep, 270 - 56 * line);
    // Each byte of the caption is the name of a list, and each list moves the raster position on
    // to the next letter.
    glCallLists(kCaption.size(), GL_UNSIGNED_BYTE, kCaption.data());
  }
}

}  // namespace demo
