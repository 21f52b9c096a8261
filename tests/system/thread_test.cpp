// Four threads that each do everything an application does, at the same time.
#include <array>
#include <barrier>
#include <thread>
#include <vector>

#include "tests/support/gl_test.h"
#include "tests/support/textures.h"

namespace {

constexpr int kThreads = 4;
constexpr int kContexts = 4;  // that a thread goes through
constexpr int kFrames = 6;    // for each context
constexpr int kSide = 24;     // of a window
constexpr int kTextureSide = 32;

using Film = std::vector<sim::Image>;

// Odd threads get a single-buffered window and finish a frame with glFlush; even ones get a
// double-buffered window and swap.
bool DrawsToScreen(int index) { return index % 2 != 0; }

// The seed picks both the texels and the format: seed % 4 of 0 to 2 indexes kFormats, and 3 falls
// through to the paletted upload. Seed 43 gives 3, so it loads a 256-entry colour table and then
// one-byte indices.
void LoadTexture(int seed) {
  const Pattern texels = [seed](int x, int y) { return Varied(x + kTextureSide * seed, y); };
  constexpr GLenum kFormats[] = {GL_RGB8, GL_RGBA4, GL_COMPRESSED_RGB_S3TC_DXT1_EXT};
  if (const size_t choice = seed % (std::size(kFormats) + 1); choice < std::size(kFormats))
    return LoadImage2D(kFormats[choice], kTextureSide, kTextureSide, texels);

  glColorTableEXT(GL_TEXTURE_2D, GL_RGB8, 256, GL_RGBA, GL_UNSIGNED_BYTE, TexelBytes(256, 1, texels).data());
  glTexImage2D(GL_TEXTURE_2D, 0, GL_COLOR_INDEX8_EXT, kTextureSide, kTextureSide, 0, GL_COLOR_INDEX, GL_UNSIGNED_BYTE,
               TexelBytes(kTextureSide, kTextureSide, texels, 1).data());
}

// Two textured squares that cut through each other. One texture lasts as long as the context; the other is new.
void DrawFrame(int seed, GLuint lasting) {
  ClearTo(Varied(seed, 0));
  UsePath(seed % 5 == 0 ? Path::kSoftware : Path::kChip);
  glLoadIdentity();
  UseTexture(lasting);
  DrawTexture({2, 2, 16, 16});

  GLuint passing = 0;
  glGenTextures(1, &passing);
  UseTexture(passing);
  LoadTexture(seed);
  glTranslated(kSide / 2, kSide / 2, 0);
  glRotated(seed * 37, 0, 0, 1);
  // Flattens the depth of the tilted square: its edge at y = 8 reaches z = 8 * sin 30° = 4, which
  // becomes 0.4.
  glScaled(1, 1, 0.1);
  glRotated(30, 1, 0, 0);
  DrawTexture({-8, -8, 16, 16});
  glDeleteTextures(1, &passing);
}

class ConcurrencyTest : public GlTest {
 protected:
  // Every frame that thread `index` shows.
  Film Perform(int index) {
    Film film;
    const HWND own = windows_[index];
    const HDC dc = machine().Dc(own);
    for (int round = 0; round < kContexts; ++round) {
      const HGLRC context = wglCreateContext(dc);
      EXPECT_TRUE(wglMakeCurrent(dc, context));
      UsePixelSpace(kSide, kSide);
      glEnable(GL_DEPTH_TEST);
      // Gives each context its own block of seven seeds, one for the lasting texture and six for
      // frames. Thread 1, round 2 starts at (1 * 4 + 2) * 7 = 42 and uses 42 to 48; the next round
      // starts at 49.
      const int firstSeed = (index * kContexts + round) * (kFrames + 1);
      constexpr GLuint kLasting = 1;
      UseTexture(kLasting);
      LoadTexture(firstSeed);
      for (int frame = 1; frame <= kFrames; ++frame) {
        DrawFrame(firstSeed + frame, kLasting);
        DrawsToScreen(index) ? glFlush() : static_cast<void>(SwapBuffers(dc));
        film.push_back(machine().WindowImage(own));
      }
      // Has to come before the deletion, since glGetError needs a current context.
      EXPECT_GL_ERROR(GL_NO_ERROR);
      EXPECT_TRUE(wglDeleteContext(context));
    }
    return film;
  }

  void OpenWindows() {
    Boot({.display = {160, 48, 32}});
    // Windows are 24 wide and 37 apart, so they never overlap; the last spans x 114 to 138 on the
    // 160-wide display.
    for (int i = 0; i < kThreads; ++i)
      windows_[i] = machine().OpenWindow({{3 + 37 * i, 5 + i, kSide, kSide}, {.doubleBuffer = !DrawsToScreen(i)}});
  }

 private:
  std::array<HWND, kThreads> windows_{};
};

TEST_F(ConcurrencyTest, EachThreadDrawsWhatItDrawsAlone) {
  std::array<Film, kThreads> alone, together;
  for (int i = 0; i < kThreads; ++i) {
    OpenWindows();
    alone[i] = Perform(i);
  }

  OpenWindows();
  {
    std::barrier start(kThreads);
    // Declared after the barrier, so the jthreads join at the end of this scope before the barrier
    // goes away and before the films are compared.
    std::vector<std::jthread> threads;
    for (int i = 0; i < kThreads; ++i) {
      threads.emplace_back([&, i] {
        start.arrive_and_wait();
        // Each thread writes only its own element, so no lock is needed.
        together[i] = Perform(i);
      });
    }
  }

  for (int i = 0; i < kThreads; ++i) {
    for (size_t frame = 0; frame < alone[i].size(); ++frame) {
      const sim::Image& expected = alone[i][frame];
      // Keeps two equally blank films from passing: more than 200 of the 576 pixels must differ
      // from the corner pixel.
      ASSERT_LT(expected.Count(expected.At(0, 0)), kSide * kSide - 200) << "the squares are missing";
      ASSERT_TRUE(SameImage(together[i][frame], expected)) << "thread " << i << ", frame " << frame;
    }
  }
}

}  // namespace
