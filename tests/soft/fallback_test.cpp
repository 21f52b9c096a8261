// Whatever sends drawing to software, and wherever the buffers lie, the picture is the one that the chip would draw.
#include <array>
#include <random>

#include "tests/soft/soft_test.h"
#include "tests/support/textures.h"

namespace {

using SoftFallbackTest = SoftTest;

// A shaded and textured triangle that cuts through a quad, a line in front of both and a point.
void DrawStillLife() {
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_TEXTURE_2D);
  SetColor(kBlue);
  Quad(4, 4, 50, 30);
  SetColor(kYellow);
  glPushMatrix();
  // Larger z is nearer, so at 0.9 the line stays in front of the triangle, which reaches 0.7 at
  // most, although the triangle is drawn later.
  glTranslatef(0, 0, 0.9f);
  Line(2, 20.5f, 60, 20.5f);
  Point(58.5f, 58.5f);
  glPopMatrix();

  glEnable(GL_TEXTURE_2D);
  glBegin(GL_TRIANGLES);
  SetColor(kRed);
  glVertex3f(2.25f, 3.5f, -0.9f);
  SetColor(kGreen);
  glVertex3f(61.75f, 14.25f, 0.7f);
  SetColor(kWhite);
  glVertex3f(20.5f, 60.75f, 0.1f);
  glEnd();
}

void UseCyanTexture(int border = 0) {
  UseTexture();
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  // A border adds a texel on each side, so 8 becomes 10. All texels are cyan, so the border cannot
  // alter the picture.
  const int size = 8 + 2 * border;
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, size, size, border, GL_RGBA, GL_UNSIGNED_BYTE,
               TexelBytes(size, size, Solid(kCyan)).data());
}

// None of them changes the picture.
const struct {
  // The entries rely on GL's defaults: stipple patterns of all ones, GL_COPY as the logic
  // operation, and GL_ALWAYS for the alpha and stencil tests.
  const char* name;
  void (*set)();
} kCauses[] = {
    {"polygon stipple", [] { glEnable(GL_POLYGON_STIPPLE); }},
    {"line stipple", [] { glEnable(GL_LINE_STIPPLE); }},
    {"logic operation", [] { glEnable(GL_COLOR_LOGIC_OP); }},
    {"colour mask", [] { glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE); }},
    {"alpha and stencil tests",
     [] {
       glEnable(GL_ALPHA_TEST);
       glEnable(GL_STENCIL_TEST);
     }},
    {"texture border", [] { UseCyanTexture(1); }},
};

const Scene kScenes[] = {
    {.bits = 32, .format = {.alpha = true}},
    {.bits = 16, .format = {.depthBits = 16, .stencil = false}},
    {.bits = 32, .format = {.doubleBuffer = false}},
};

TEST_F(SoftFallbackTest, EveryCauseDrawsWhatTheChipDrawsInEveryBuffer) {
  for (const Scene& scene : kScenes) {
    Open(scene);
    UseCyanTexture();
    ClearTo(kBlack);
    DrawStillLife();
    // This picture, drawn before any cause is set, is the reference for all the rounds below. The
    // count of blue pixels makes sure that it is not empty.
    const sim::Image chip = scene.format.doubleBuffer ? Present() : Front();
    ASSERT_GT(chip.Count(kBlue), 300);
    // A step of a five-bit channel is 255 / 31, about 8.2, so 9 lets neighbouring 16-bit values
    // pass as equal.
    const int oneStep = scene.bits == 16 ? 9 : 1;

    for (bool videoMemory : {true, false}) {
      Boot({.display = {.bits = scene.bits}});
      if (!videoMemory) machine().LeaveVideoMemory(0);
      AddWindow(scene);
      for (GLenum buffer : {GL_BACK, GL_FRONT, GL_FRONT_AND_BACK}) {
        // A window with a single buffer has no back buffer to draw to or present.
        if (buffer != GL_FRONT && !scene.format.doubleBuffer) continue;
        for (const auto& [name, set] : kCauses) {
          SCOPED_TRACE(testing::Message() << name << ", " << scene.bits << " bits, buffer " << buffer
                                          << (videoMemory ? " in video memory" : " in system memory"));
          // These two groups cover the enables, the colour mask and the draw buffer, so no cause
          // leaks into the next round. The texture image is not among them, which is why
          // UseCyanTexture runs anew each time. It must come before the cause, because the border
          // case replaces the texture.
          glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT);
          glDrawBuffer(buffer);
          ClearTo(kBlack);
          UseCyanTexture();
          set();
          DrawStillLife();
          glPopAttrib();
          if (buffer != GL_BACK) {
            EXPECT_TRUE(SameImage(Front(), chip, oneStep, 2));
          }
          // Wiping the screen keeps a picture drawn to the front buffer from passing for the
          // presented back buffer.
          machine().FillScreen(0);
          if (buffer != GL_FRONT) {
            EXPECT_TRUE(SameImage(Present(), chip, oneStep, 2));
          }
        }
      }
      EXPECT_GL_ERROR(GL_NO_ERROR);
    }
  }
}

// The vertices lie on half pixels, so that many edges run exactly through pixel centres.
TEST_F(SoftFallbackTest, ChipAndSoftwareTrianglesMeetWithoutSeams) {
  constexpr int kCells = 8, kCell = kSize / kCells;
  std::mt19937 random(3);
  const auto jitter = [&](int i) { return i * kCell + (i % kCells != 0 ? (random() % 7) / 2.0f - 1.5f : 0); };
  for (GLenum buffer : {GL_BACK, GL_FRONT}) {
    OpenSoft();
    glDrawBuffer(buffer);
    ClearTo(kBlack);
    glEnable(GL_BLEND);
    // Adding makes coverage countable: a pixel drawn once is 100, a gap stays 0 and an overlap
    // gives 200.
    glBlendFunc(GL_ONE, GL_ONE);
    SetColor(Rgb(100, 100, 100));

    std::array<std::array<std::array<float, 2>, kCells + 1>, kCells + 1> grid;
    for (int row = 0; row <= kCells; ++row) {
      for (int column = 0; column <= kCells; ++column) grid[row][column] = {jitter(column), jitter(row)};
    }
    for (Path path : kPaths) {
      UsePath(path);
      // The chip draws the half of each cell at its lower corner and software the opposite half,
      // so the two paths meet along every diagonal as well as along the cell sides.
      const int corner = path == Path::kChip ? 0 : 1;
      glBegin(GL_TRIANGLES);
      for (int row = 0; row < kCells; ++row) {
        for (int column = 0; column < kCells; ++column) {
          glVertex2fv(grid[row + corner][column + corner].data());
          glVertex2fv(grid[row][column + 1].data());
          glVertex2fv(grid[row + 1][column].data());
        }
      }
      glEnd();
    }
    EXPECT_TRUE(ImageIs(buffer == GL_BACK ? Present() : Front(), [](int, int) { return Rgb(100, 100, 100); }));
  }
}

}  // namespace
