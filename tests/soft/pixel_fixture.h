// The small window and the images that the tests of the pixel paths share.
#pragma once

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "tests/support/gl_test.h"

using Bytes = std::vector<uint8_t>;
using Rgba = std::array<int, 4>;

// Copies the values as they lie in memory, so elements wider than a byte keep the machine's byte
// order.
template <class T>
Bytes BytesOf(std::initializer_list<T> values) {
  Bytes bytes(values.size() * sizeof(T));
  std::memcpy(bytes.data(), values.begin(), bytes.size());
  return bytes;
}

class PixelTest : public GlTest {
 protected:
  // 16 by 16 pixels make 256, so the third channel of PatternAt can number each one in a byte.
  static constexpr int kSize = 16;
  static constexpr uint8_t kUntouched = 238;

  // A cleared window, with rows of client images not padded.
  void OpenSmall(int bits = 32, sim::PixelFormat format = {}) {
    // The depth of the display decides about alpha, whatever the caller's format says.
    format.alpha = bits == 32;
    Open({.bits = bits, .width = kSize, .height = kSize, .format = format});
    Prepare();
  }

  static void Prepare() {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    Clear();
    MoveTo(0, 0);
  }

  static void Clear() { glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT); }

  // Also reaches positions outside the window.
  static void MoveTo(float x, float y) {
    // A raster position set outside the view would be invalid and suppress drawing. So a valid one
    // is set at the centre, and an empty bitmap moves it from there without clipping: x = -3 is a
    // move by -11.
    glRasterPos2i(kSize / 2, kSize / 2);
    glBitmap(0, 0, 0, 0, x - kSize / 2, y - kSize / 2, nullptr);
  }

  static Rgba PatternAt(int x, int y) { return {16 * x, 16 * y, x + 16 * y, 255 - x}; }

  static Bytes Pattern() {
    Bytes image;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x)
        for (int value : PatternAt(x, y)) image.push_back(value);
    return image;
  }

  static void DrawPattern() {
    glPixelZoom(1, 1);
    MoveTo(0, 0);
    glDrawPixels(kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, Pattern().data());
  }

  template <class T>
  static std::vector<T> Read(int width, int height, GLenum format, GLenum type, int components = 1) {
    // The caller's element type and component count must match the format and type. The size has
    // no room for row padding, so it relies on the pack alignment of 1 from Prepare.
    std::vector<T> image(width * height * components);
    glReadPixels(0, 0, width, height, format, type, image.data());
    return image;
  }

  static Bytes ReadAll() { return Read<uint8_t>(kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, 4); }

  static Rgba ReadAt(int x, int y) {
    uint8_t pixel[4] = {};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    return {pixel[0], pixel[1], pixel[2], pixel[3]};
  }

  // Draws at the current raster position but reads pixel (0, 0), so the caller has to be at the
  // origin.
  static Rgba DrawOne(GLenum format, GLenum type, const Bytes& pixel) {
    glDrawPixels(1, 1, format, type, pixel.data());
    glPushAttrib(GL_PIXEL_MODE_BIT);
    // Scales and biases act on reads too. Left in place, a scale of 0.5 would turn 200 into 50
    // instead of 100. The attribute stack brings the caller's settings back.
    ResetTransfer();
    const Rgba drawn = ReadAt(0, 0);
    glPopAttrib();
    return drawn;
  }

  // Restores GL's defaults for these modes, but leaves the contents of the pixel maps alone.
  static void ResetTransfer() {
    for (GLenum name : {GL_RED_SCALE, GL_GREEN_SCALE, GL_BLUE_SCALE, GL_ALPHA_SCALE, GL_DEPTH_SCALE})
      glPixelTransferf(name, 1);
    for (GLenum name : {GL_RED_BIAS, GL_GREEN_BIAS, GL_BLUE_BIAS, GL_ALPHA_BIAS, GL_DEPTH_BIAS, GL_MAP_COLOR,
                        GL_MAP_STENCIL, GL_INDEX_SHIFT, GL_INDEX_OFFSET})
      glPixelTransferf(name, 0);
  }

  static void SetMap(GLenum map, std::initializer_list<float> values) {
    glPixelMapfv(map, values.size(), values.begin());
  }
};
