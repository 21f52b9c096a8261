// The ways a vertex gets to the chip. All draw the same band across the window, as long strips of thin triangles.
#include <array>
#include <numeric>
#include <span>
#include <utility>
#include <vector>

#include "bench/rig.h"

namespace bench {
namespace {

constexpr int kStripVertices = 2000;
constexpr int kStrips = 4;
constexpr int kStripHeight = 8;
constexpr int kVertices = kStrips * kStripVertices;
constexpr int kBandHeight = kStrips * kStripHeight;
constexpr sim::Rect kBand{20, 100, 600, kBandHeight};

struct Vertex {
  std::array<GLfloat, 3> position;
  std::array<GLubyte, 4> color;
  std::array<GLfloat, 3> normal;
  std::array<GLfloat, 2> texCoord;
};

// From left to right the colour goes from green to red, and the normal turns from the viewer to the side.
std::vector<Vertex> MakeStrips() {
  std::vector<Vertex> vertices;
  for (int strip = 0; strip < kStrips; ++strip) {
    for (int i = 0; i < kStripVertices; ++i) {
      // The two vertices of a column share i / 2, and so one place across the band. With 1000
      // columns the divisor is 999, so the last pair, 1998 and 1999, gives exactly 1.
      const float along = static_cast<float>(i / 2) / (kStripVertices / 2 - 1);
      // Even vertices lie on the lower edge, odd ones on the upper. Strip 0 runs from 100 to 108
      // and strip 3 from 124 to 132, so neighbours share an edge and leave no gap.
      const auto y = static_cast<float>(kBand.y + (strip + i % 2) * kStripHeight);
      const auto red = static_cast<GLubyte>(255 * along);
      vertices.push_back({.position = {kBand.x + along * kBand.width, y, 0},
                          .color = {red, static_cast<GLubyte>(255 - red), 0, 255},
                          .normal = {0.8f * along, 0, 1 - 0.4f * along},
                          .texCoord = {along, static_cast<float>(i % 2)}});
    }
  }
  return vertices;
}

// Filled before main from constants alone. The array pointers and the strip loop refer straight to
// its storage, so it must stay unchanged and kVertices long.
const std::vector<Vertex> kMesh = MakeStrips();

// Whether the strips cover the band and no more, with these colours at its ends.
bool ShowsStrips(const sim::Image& image, uint32_t left = 0x00FF00, uint32_t right = 0xFF0000) {
  // The last row inside the band, 100 + 32 - 1 = 131. The two samples are thus opposite corners,
  // and the number of pixels that are not black must be 600 * 32 = 19200.
  const int top = kBand.y + kBand.height - 1;
  return kWidth * kHeight - image.Count(0) == kBand.width * kBand.height &&
         IsNear(image.At(kBand.x, kBand.y), left, 2) && IsNear(image.At(kBand.x + kBand.width - 1, top), right, 2);
}

template <class GiveAttributes>
void DrawStrips(const GiveAttributes& giveAttributes) {
  // Steps a whole strip at a time and stops on equality, so the mesh length must be a multiple of
  // kStripVertices.
  for (const Vertex* strip = kMesh.data(); strip != kMesh.data() + kVertices; strip += kStripVertices) {
    glBegin(GL_TRIANGLE_STRIP);
    for (const Vertex& vertex : std::span(strip, kStripVertices)) {
      // Must precede glVertex3f, which takes the attributes that are current when it is called.
      giveAttributes(vertex);
      glVertex3f(vertex.position[0], vertex.position[1], vertex.position[2]);
    }
    glEnd();
  }
}

void DrawColoredStrips() {
  DrawStrips([](const Vertex& v) { glColor4ub(v.color[0], v.color[1], v.color[2], v.color[3]); });
}

void DrawLitStrips() {
  DrawStrips([](const Vertex& v) {
    glNormal3f(v.normal[0], v.normal[1], v.normal[2]);
    glTexCoord2f(v.texCoord[0], v.texCoord[1]);
  });
}

// GL keeps these pointers and reads through them when it draws. Positions and colours are
// interleaved, hence the stride of a whole Vertex.
void UseMeshArrays() {
  glVertexPointer(3, GL_FLOAT, sizeof(Vertex), &kMesh[0].position);
  glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(Vertex), &kMesh[0].color);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
}

void BindSolidTexture(GLuint name, uint32_t color) {
  constexpr int kSize = 64;
  // Full alpha matters to StateChange, whose blend factors depend on it. As a little-endian word,
  // 0xAARRGGBB lies in memory in the order that GL_BGRA_EXT reads.
  const std::vector<uint32_t> texels(kSize * kSize, 0xFF000000 | color);
  glBindTexture(GL_TEXTURE_2D, name);
  // The default filter wants mipmaps. With level 0 alone the texture would be incomplete, and GL
  // would draw as if texturing were off.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSize, kSize, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE, texels.data());
  glEnable(GL_TEXTURE_2D);
}

void Immediate(benchmark::State& state) {
  Rig rig(state);
  rig.Measure(kVertices, DrawColoredStrips, [&] { return ShowsStrips(rig.Present()); });
}
BENCHMARK(Immediate);

void ImmediateLit(benchmark::State& state) {
  Rig rig(state);
  // Yellow keeps the lit red and green and removes blue. On the left 0.84 * 255 is about 214, or
  // 0xD6; on the right 0.52 * 255 is about 133, or 0x85.
  BindSolidTexture(1, 0xFFFF00);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  // The default material gives 0.04 + 0.8 cos, and the cosine falls from 1 to 0.6.
  rig.Measure(kVertices, DrawLitStrips, [&] { return ShowsStrips(rig.Present(), 0xD6D600, 0x858500); });
}
BENCHMARK(ImmediateLit);

void List(benchmark::State& state) {
  Rig rig(state);
  const GLuint list = glGenLists(1);
  // Compiles without drawing, so the picture that is checked can come only from glCallList, and
  // the cost of compiling stays out of the timing.
  glNewList(list, GL_COMPILE);
  DrawColoredStrips();
  glEndList();
  const auto frame = [&] { glCallList(list); };
  rig.Measure(kVertices, frame, [&] { return ShowsStrips(rig.Present()); });
}
BENCHMARK(List);

void Arrays(benchmark::State& state) {
  Rig rig(state);
  UseMeshArrays();
  const auto frame = [] {
    for (int strip = 0; strip < kStrips; ++strip)
      glDrawArrays(GL_TRIANGLE_STRIP, strip * kStripVertices, kStripVertices);
  };
  rig.Measure(kVertices, frame, [&] { return ShowsStrips(rig.Present()); });
}
BENCHMARK(Arrays);

// The lowest strip, moved to the place of each of the others.
void LockedArrays(benchmark::State& state) {
  Rig rig(state);
  UseMeshArrays();
  // Promises that vertices 0 to 1999 stay unchanged while locked. The indices must keep within
  // that range, which is why one strip is drawn four times.
  glLockArraysEXT(0, kStripVertices);
  std::vector<GLuint> indices(kStripVertices);
  std::iota(indices.begin(), indices.end(), 0);
  const auto frame = [&] {
    // The loop below leaves the matrix 4 * 8 = 32 units up. Without the reset each frame would
    // start where the last one ended and climb out of the band.
    glLoadIdentity();
    for (int strip = 0; strip < kStrips; ++strip) {
      glDrawElements(GL_TRIANGLE_STRIP, kStripVertices, GL_UNSIGNED_INT, indices.data());
      glTranslatef(0, kStripHeight, 0);
    }
  };
  rig.Measure(kVertices, frame, [&] { return ShowsStrips(rig.Present()); });
}
BENCHMARK(LockedArrays);

// A row of triangles on a blue ground, by turns red in its place and green added to it.
void StateChange(benchmark::State& state) {
  // 64 triangles, 10 pixels apart, span the window's 640 pixels.
  constexpr int kDraws = 64, kSize = 10;
  Rig rig(state);
  glClearColor(0, 0, 1, 0);
  // Rig has already cleared to black, so the blue needs a clear of its own. It is done once,
  // outside the frame.
  glClear(GL_COLOR_BUFFER_BIT);
  BindSolidTexture(1, 0xFF0000);
  BindSolidTexture(2, 0x00FF00);
  glEnable(GL_BLEND);

  const auto frame = [] {
    for (int draw = 0; draw < kDraws; ++draw) {
      glBindTexture(GL_TEXTURE_2D, 1 + draw % 2);
      // The texels are opaque, so even draws replace the ground (source * 1 + ground * 0), while
      // odd draws add green to blue and give 0x00FFFF.
      glBlendFunc(GL_SRC_ALPHA, draw % 2 ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
      glBegin(GL_TRIANGLES);
      for (const auto& [s, t] : {std::pair{0.f, 0.f}, {1.f, 0.f}, {0.f, 1.f}}) {
        glTexCoord2f(s, t);
        glVertex3f((static_cast<float>(draw) + s) * kSize, t * kSize, 0);
      }
      glEnd();
    }
  };
  rig.Measure(kDraws, frame, [&] {
    const sim::Image image = rig.Present();
    // The sample, two pixels in from the right-angled corner, is well inside a triangle with legs
    // of 10.
    for (int draw = 0; draw < kDraws; ++draw)
      if (image.At(draw * kSize + 2, 2) != (draw % 2 ? 0x00FFFFu : 0xFF0000u)) return false;
    return true;
  });
}
BENCHMARK(StateChange);

}  // namespace
}  // namespace bench
