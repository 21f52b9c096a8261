// The whole way from an application's calls, through packets and the chip, to the screen.

#include "tests/support/gl_test.h"
#include "tests/support/packet_log.h"

namespace {

using FirstTriangleTest = GlTest;

// A red, green and blue triangle on (0, 0), (64, 0) and (0, 64), between a grey wall and a white square.
void DrawScene() {
  ClearTo(kBlack);
  glEnable(GL_DEPTH_TEST);
  SetColor(kWhite);
  glTranslatef(0, 0, 0.5f);
  glRecti(8, 8, 16, 16);
  glLoadIdentity();

  glBegin(GL_TRIANGLES);
  SetColor(kRed);
  glVertex3f(0, 0, 0);
  SetColor(kGreen);
  glVertex3f(64, 0, 0);
  SetColor(kBlue);
  glVertex3f(0, 64, 0);
  glEnd();

  SetColor(0x424142);
  glTranslatef(0, 0, -0.5f);
  glRecti(0, 0, 64, 64);
}

testing::AssertionResult ShowsScene(const sim::Image& image, int tolerance) {
  const auto expected = [&](int x, int y) -> uint32_t {
    if (x + y == 63) return image.At(x, y);  // These centres lie on the edge, and may fall to either side.
    if (x >= 8 && x < 16 && y >= 8 && y < 16) return kWhite;
    if (x + y > 63) return 0x424142;
    const int green = (2 * x + 1) * 255 / 128, blue = (2 * y + 1) * 255 / 128;
    return Rgb(255 - green - blue, green, blue);
  };
  return ImageIs(image, expected, tolerance);
}

TEST_F(FirstTriangleTest, ReachesTheScreenAsPackets) {
  for (const sim::SystemVersion& system : {sim::kWindows95, sim::kWindows98, sim::kWindowsNt4, sim::kWindows2000}) {
    for (int bits : {16, 32}) {
      SCOPED_TRACE(testing::Message() << bits << " bits, build " << system.build);
      Open({.bits = bits, .format = {.depthBits = bits == 16 ? 16 : 24}, .machine = {.system = system}});
      PacketLog log(machine());
      DrawScene();
      EXPECT_EQ(Front().Count(kBlack), 64 * 64) << "nothing shows before the swap";
      EXPECT_EQ(log.All<sim::DrawPacket>().size(), 3u) << log.Dump();

      // A 5-bit channel has steps of 8; interpolation may be off by 2 more.
      const sim::Image image = Present();
      EXPECT_TRUE(ShowsScene(image, bits == 16 ? 10 : 2));
      EXPECT_EQ(Screen().Count(kBlack), 800 * 600 - 64 * 64) << "nothing changes outside the window";
      EXPECT_GL_ERROR(GL_NO_ERROR);
    }
  }
}

TEST_F(FirstTriangleTest, SoftwareDrawsItWithoutDrawPackets) {
  Open({.path = Path::kSoftware});
  PacketLog log(machine());
  DrawScene();
  EXPECT_TRUE(ShowsScene(Present(), 2));
  EXPECT_TRUE(log.All<sim::DrawPacket>().empty());
  EXPECT_TRUE(ShowsScene(ReadBack(), 2));
}

}  // namespace
