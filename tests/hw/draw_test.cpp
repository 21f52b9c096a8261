// Which pixels the chip's primitives cover, and with what colours.
#include <numeric>

#include "tests/hw/chip_test.h"
#include "tests/support/textures.h"

namespace {

using ChipDrawTest = ChipTest;

TEST_F(ChipDrawTest, ScissorAndViewportCutTheDrawing) {
  // In the last case the viewport spans 8 to 40 both ways and the scissor x 20 to 84 and y 0 to
  // 30, which leaves 20 x 22 pixels at (20, 8).
  const struct {
    sim::Rect scissor, viewport, painted;
  } cases[] = {
      {kWholeWindow, kWholeWindow, kWholeWindow},
      {{10, 10, 4, 4}, kWholeWindow, {10, 10, 4, 4}},
      {{10, 10, 0, 4}, kWholeWindow, {}},
      {{0, 0, 0, 0}, kWholeWindow, {}},
      {kWholeWindow, {-16, 0, 32, 64}, {0, 0, 16, 64}},
      {kWholeWindow, {8, 48, 32, 32}, {8, 48, 32, 16}},
      {{20, 0, 64, 30}, {8, 8, 32, 32}, {20, 8, 20, 22}},
  };
  for (int bits : {16, 32}) {
    Open({.bits = bits});
    for (const auto& [scissor, viewport, painted] : cases) {
      // Clearing obeys the scissor, so the one of the case before must be off to wipe the whole
      // window.
      glDisable(GL_SCISSOR_TEST);
      ClearTo(kBlack);
      glEnable(GL_SCISSOR_TEST);
      glScissor(scissor.x, scissor.y, scissor.width, scissor.height);
      glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
      DrawQuad({-64, -64, 192, 192});
      EXPECT_TRUE(ShowsRect(Present(), painted, kWhite)) << scissor << ' ' << viewport;
    }
  }
}

TEST_F(ChipDrawTest, CoverageIsThatOfTheSoftwareRasterizer) {
  std::vector<sim::Image> images;
  for (Path path : kPaths) {
    OpenCleared({.path = path});
    SetColor(kRed);
    glRecti(8, 8, 24, 16);
    SetColor(kGreen);
    // The edges run through pixel centres, where a tie must give each row and column one owner: 10
    // x 8 pixels, neither 11 x 9 nor 9 x 7.
    glRectf(30.5f, 8.5f, 40.5f, 16.5f);
    glBegin(GL_TRIANGLES);
    glColor3f(1, 0, 0), glVertex2f(3.3f, 22.1f);
    glColor3f(0, 1, 0), glVertex2f(60.2f, 30.7f);
    glColor3f(0, 0, 1), glVertex2f(20.9f, 61.4f);
    glEnd();
    images.push_back(Present());
  }
  // One image is checked against known numbers, so that two paths sharing an error do not pass by
  // agreeing.
  EXPECT_EQ(images[0].Bounds(kRed), (sim::Rect{8, 8, 16, 8}));
  EXPECT_EQ(images[0].Count(kGreen), 80);
  EXPECT_TRUE(SameImage(images[0], images[1], 1));
}

TEST_F(ChipDrawTest, PointsAndLinesHaveTheirSize) {
  OpenCleared();
  glEnable(GL_CULL_FACE);
  // GL culls polygons only, so points and lines must appear even with both faces culled.
  glCullFace(GL_FRONT_AND_BACK);
  const auto draw = [](uint32_t color, GLenum mode, std::initializer_list<std::array<float, 2>> vertices) {
    SetColor(color);
    glBegin(mode);
    for (const auto& vertex : vertices) glVertex2fv(vertex.data());
    glEnd();
  };
  draw(kRed, GL_POINTS, {{3.5f, 4.5f}});
  // This point lies on the corner of four pixels; whichever gets it, only one may.
  draw(kYellow, GL_POINTS, {{10, 10}});
  glPointSize(3);
  // Spans 19 to 22 in both directions, which makes pixels 19, 20 and 21.
  draw(kGreen, GL_POINTS, {{20.5f, 20.5f}});
  draw(kBlue, GL_LINES, {{30, 5.5f}, {40, 5.5f}});
  glLineWidth(2);
  draw(kCyan, GL_LINES, {{50, 10}, {50, 30}});

  const sim::Image image = Present();
  EXPECT_EQ(image.Bounds(kRed), (sim::Rect{3, 4, 1, 1}));
  EXPECT_EQ(image.Count(kYellow), 1);
  EXPECT_EQ(image.Bounds(kGreen), (sim::Rect{19, 19, 3, 3}));
  EXPECT_EQ(image.Bounds(kBlue), (sim::Rect{30, 5, 10, 1}));
  EXPECT_EQ(image.Bounds(kCyan), (sim::Rect{49, 10, 2, 20}));
}

TEST_F(ChipDrawTest, CullingFollowsFaceAndWinding) {
  const struct {
    GLenum cullFace, frontFace;
    bool drawsAnticlockwise, drawsClockwise;
  } cases[] = {{GL_BACK, GL_CCW, true, false},
               {GL_FRONT_AND_BACK, GL_CCW, false, false},
               {GL_BACK, GL_CW, false, true},
               {GL_FRONT, GL_CCW, false, true},
               {GL_FRONT, GL_CW, true, false}};
  Open();
  glEnable(GL_CULL_FACE);
  for (const auto& [cullFace, frontFace, drawsAnticlockwise, drawsClockwise] : cases) {
    ClearTo(kBlack);
    glCullFace(cullFace);
    glFrontFace(frontFace);
    glRecti(0, 0, 8, 8);
    // The first x is the larger, which turns the order of the corners to clockwise.
    glRecti(24, 0, 16, 8);
    const sim::Image image = Present();
    EXPECT_EQ(image.At(4, 4) == kWhite, drawsAnticlockwise) << cullFace << ' ' << frontFace;
    EXPECT_EQ(image.At(20, 4) == kWhite, drawsClockwise) << cullFace << ' ' << frontFace;
  }
}

TEST_F(ChipDrawTest, FlatTrianglesTakeTheLastColourWhileSmoothLinesFade) {
  OpenCleared();
  glShadeModel(GL_FLAT);
  glEnable(GL_LINE_SMOOTH);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Outlined polygons are smooth lines, which must not leave flat shading off for filled ones.
  glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  // Lies outside the view, so that it can change state but no pixels.
  glBegin(GL_TRIANGLES);
  glVertex2i(-8, -8), glVertex2i(-4, -8), glVertex2i(-8, -4);
  glEnd();
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glBegin(GL_TRIANGLES);
  // The triangle covers every pixel from row 32 up, and flat shading takes the colour of its last
  // vertex, blue.
  SetColor(kRed), glVertex2i(-64, 32);
  SetColor(kGreen), glVertex2i(128, 32);
  SetColor(kBlue), glVertex2i(32, 256);
  glEnd();
  SetColor(kRed);
  glLineWidth(4);
  glBegin(GL_LINES);
  glVertex2f(0, 10.5f);
  glVertex2f(64, 10.5f);
  glEnd();
  // The line fades from its middle row: 255 at row 10, 191 at rows 9 and 11, then 127, 63 and 0.
  EXPECT_TRUE(ImageIs(
      Present(), [](int, int y) { return y >= 32 ? kBlue : Rgb(255 * std::max(0, 4 - std::abs(y - 10)) / 4, 0, 0); },
      1));
}

// Each primitive tiles the window, so that adding it up shows both a gap and a double hit.
class LongPrimitiveTest : public ChipTest {
 protected:
  static constexpr int kVertices = 600;
  using Packets = std::vector<std::pair<uint32_t, bool>>;  // the vertex count and the continuation bit

  void OpenAdding(sim::Cpu cpu, GLenum mode) {
    OpenCleared({.machine = {.cpu = cpu}});
    // With back faces culled, a strip resumed at the wrong parity would turn its triangles round
    // and lose them. Blending adds 1 to red for each hit, so a pixel counts how often it was
    // drawn.
    glEnable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    SetColor(Rgb(1, 0, 0));
    positions_.clear();
    for (int i = 0; i < kVertices; ++i) {
      // Even vertices run along the top and odd ones along the bottom. The division i / 2 drops
      // the remainder, so columns 0 to 299 span 0 to 64.
      if (mode == GL_TRIANGLE_STRIP) positions_.push_back({i / 2 * 64.0f / (kVertices / 2 - 1), i % 2 ? 0.0f : 64.0f});
      if (mode == GL_TRIANGLE_FAN) positions_.push_back(FanVertex(i));
    }
    // GL keeps the pointer, not the values, so the vector must be full by now and stay unchanged
    // until the draws are done.
    glVertexPointer(2, GL_FLOAT, 0, positions_.data());
    glEnableClientState(GL_VERTEX_ARRAY);
  }

  // Vertex fog adds the specular word.
  void UseTwoTextures(int components, bool fog) {
    texCoords_.assign(kVertices, {0, 0, 0, 1});
    for (unsigned unit : {0, 1}) {
      // White texels modulate the colour without changing it, and fog of density 0 leaves it alone
      // too, so the sums hold for each vertex format.
      UseSolidTexture(unit, GL_RGB8, kWhite);
      glClientActiveTextureARB(GL_TEXTURE0_ARB + unit);
      glTexCoordPointer(components, GL_FLOAT, sizeof texCoords_[0], texCoords_.data());
      glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    glFogf(GL_FOG_DENSITY, 0);
    if (fog) glEnable(GL_FOG);
  }

  // Twice, so that the second must not be taken for more of the first. Returns the packets of one.
  Packets DrawTwice(GLenum mode) {
    std::vector<GLuint> indices(kVertices);
    std::iota(indices.begin(), indices.end(), 0);
    glLockArraysEXT(0, kVertices);
    PacketLog log(machine());
    for (int pass = 0; pass < 2; ++pass) glDrawElements(mode, kVertices, GL_UNSIGNED_INT, indices.data());
    Packets packets;
    for (const sim::DrawPacket& packet : log.All<sim::DrawPacket>())
      packets.emplace_back(packet.count, packet.continuationBit);
    // Both passes are expected to split alike, so the first half belongs to the first pass.
    packets.resize(packets.size() / 2);
    EXPECT_TRUE(ShowsRect(Present(), kWholeWindow, Rgb(2, 0, 0)));
    return packets;
  }

 private:
  // From the lower left corner, up the right edge and along the top.
  static std::array<float, 2> FanVertex(int i) {
    if (i == 0) return {0, 0};
    // Vertex 300 is the corner (64, 64); from 301 on x falls, down to 0 at 599.
    return i <= 300 ? std::array{64.0f, (i - 1) * 64.0f / 299} : std::array{(599 - i) * 64.0f / 299, 64.0f};
  }

  std::vector<std::array<float, 2>> positions_;
  std::vector<std::array<float, 4>> texCoords_;
};

TEST_F(LongPrimitiveTest, StripsAndFansContinueAcrossPackets) {
  for (sim::Cpu cpu : sim::RunnableCpus()) {
    for (GLenum mode : {GL_TRIANGLE_STRIP, GL_TRIANGLE_FAN}) {
      SCOPED_TRACE(testing::Message() << "processor " << static_cast<int>(cpu) << ", mode " << mode);
      OpenAdding(cpu, mode);
      // The counts add up to 600, so no vertex is sent again where a primitive continues: the chip
      // carries on from those it has.
      EXPECT_EQ(DrawTwice(mode), (Packets{{252, false}, {252, true}, {96, true}}));
    }
  }
}

TEST_F(LongPrimitiveTest, TheLargestVerticesFitTheCommandBuffer) {
  const sim::Cpu cpu = sim::RunnableCpus().back();
  OpenAdding(cpu, GL_TRIANGLE_STRIP);
  UseTwoTextures(2, true);
  // At ten words a vertex (four for position, colour, specular and two pairs of coordinates), 204
  // vertices take 2040 words. Without the specular word, 222 vertices take 1998.
  EXPECT_EQ(DrawTwice(GL_TRIANGLE_STRIP), (Packets{{204, false}, {204, true}, {192, true}}));

  OpenAdding(cpu, GL_TRIANGLE_STRIP);
  UseTwoTextures(2, false);
  EXPECT_EQ(DrawTwice(GL_TRIANGLE_STRIP), (Packets{{222, false}, {222, true}, {156, true}}));

  OpenAdding(cpu, GL_TRIANGLE_STRIP);
  UseTwoTextures(4, true);
  // Here the bit is on all packets but the last, the order that joins them after a wait, where a
  // packet without the bit ends the primitive.
  EXPECT_EQ(DrawTwice(GL_TRIANGLE_STRIP), (Packets{{204, true}, {204, true}, {192, false}}));
}

TEST_F(ChipDrawTest, FrontDrawingKeepsToWhatIsVisibleAndInsideTheScissor) {
  OpenCleared();
  Present();
  // The cover leaves 16 pixels free on each side, so its rows are the same counted from the top or
  // the bottom.
  machine().Cover({37 + 16, 21 + 16, 32, 32});
  glDrawBuffer(GL_FRONT);
  glEnable(GL_SCISSOR_TEST);
  glScissor(8, 4, 20, 50);
  SetColor(kRed);
  EXPECT_TRUE(UsesChip());

  // A point whose centre lies outside the view makes the whole batch go through the clipper.
  SetColor(kGreen);
  glBegin(GL_POINTS);
  // The second point is hidden by the cover and the last lies outside the view, so green shows at
  // rows 6 and 52 only.
  for (float y : {6.5f, 30.5f, 52.5f, 100.0f}) glVertex2f(20.5f, y);
  glEnd();
  EXPECT_TRUE(ImageIs(Front(), [](int x, int y) {
    const bool covered = x >= 16 && x < 48 && y >= 16 && y < 48;
    if (covered || x < 8 || x >= 28 || y < 4 || y >= 54) return kBlack;
    return x == 20 && (y == 6 || y == 52) ? kGreen : kRed;
  }));

  glDrawBuffer(GL_BACK);
  DrawQuad();
  // The cover hides part of the screen but takes nothing from the back buffer, so the rectangle is
  // whole.
  EXPECT_TRUE(ShowsRect(ReadBack(), {8, 4, 20, 50}, kGreen));
  glDisable(GL_SCISSOR_TEST);
  DrawQuad();
  EXPECT_EQ(ReadBack().Count(kGreen), kAllPixels);
}

TEST_F(ChipDrawTest, FrontDrawingLandsInTheWindowWhereverItLies) {
  for (int bits : {16, 32}) {
    for (const auto& [x, y] : {std::array{0, 0}, {95, 47}, {-20, -10}, {760, 560}}) {
      OpenCleared({.bits = bits, .x = x, .y = y, .format = {.doubleBuffer = false}});
      glEnable(GL_DEPTH_TEST);
      EXPECT_TRUE(UsesChip([] { DrawQuad({24, 30, 10, 12}); }));
      SetColor(kRed);
      // Lies behind the white quad and must fail the depth test, so colour and depth have to land
      // at matching places.
      DrawQuad({24, 30, 10, 12}, -0.5f);
      // Screen rows count from the top: 64 - 30 - 12 = 22.
      EXPECT_TRUE(ShowsRect(Screen(), {x + 24, y + 22, 10, 12}, kWhite)) << bits << " bits at " << x << ", " << y;
    }
  }
}

TEST_F(ChipDrawTest, BothBuffersOrNone) {
  OpenCleared();
  glDrawBuffer(GL_FRONT_AND_BACK);
  SetColor(kBlue);
  DrawQuad();

  glDrawBuffer(GL_NONE);
  glEnable(GL_DEPTH_TEST);
  SetColor(kRed);
  // Writes depth alone over the left half, nearer than the green quad to come, which then shows
  // only on the right.
  EXPECT_TRUE(UsesChip([] { DrawQuad({0, 0, 32, 64}, 0.5f); }));
  EXPECT_EQ(Front().Count(kBlue), kAllPixels);

  glDrawBuffer(GL_BACK);
  SetColor(kGreen);
  DrawQuad();
  EXPECT_TRUE(ShowsRect(Present(), {32, 0, 32, 64}, kGreen, kBlue));
}

TEST_F(ChipDrawTest, TheClearOfFreshSurfacesStaysOutOfTheListBeingCompiled) {
  Open({.untouched = true});
  glClearColor(0, 0, 1, 0);
  glNewList(1, GL_COMPILE);
  // The surfaces are first used here, while the list is open, so their clear must run now, in
  // blue.
  EXPECT_EQ(ReadBack().Count(kBlue), kAllPixels);
  glEndList();

  glRecti(-1, -1, 1, 1);
  // Were the clear in the list, this call would wipe out the white.
  glCallList(1);
  EXPECT_EQ(Present().Count(kWhite), kAllPixels);
}

// A shared texture made incomplete by another context is found so only when the first draw after the bind refreshes
// the buffers. The points must then be prepared for the units that the refresh found, as the vertex format is.
TEST_F(ChipDrawTest, ATextureSpoiledElsewhereLeavesTheClippedPointsUntextured) {
  Open({.untouched = true});
  const HGLRC other = wglCreateContext(dc());
  ASSERT_TRUE(wglShareLists(context(), other));
  UseTexture(2);
  LoadImage2D(GL_RGBA8, 2, 2, Solid(kGreen));  // without its smaller level
  for (GLenum unit : {GL_TEXTURE1_ARB, GL_TEXTURE0_ARB}) {
    glActiveTextureARB(unit);
    glBindTexture(GL_TEXTURE_2D, 2);
    glEnable(GL_TEXTURE_2D);
  }
  glPointSize(4);
  const auto drawPoints = [] {
    glBegin(GL_POINTS);
    glTexCoord2f(0.5f, 0.5f);
    glVertex2f(0, 0);
    glVertex2f(4, 0);  // outside, so that the batch is clipped
    glEnd();
  };
  drawPoints();
  EXPECT_EQ(Present().At(32, 32), kGreen);

  wglMakeCurrent(dc(), other);
  glBindTexture(GL_TEXTURE_2D, 2);
  // This filter needs the 1 x 1 level that was never loaded, which makes the texture incomplete in
  // both contexts, as they share it.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  wglMakeCurrent(dc(), context());
  ClearTo(kBlack);
  drawPoints();
  // GL treats a unit with an incomplete texture as disabled, which leaves the plain white.
  EXPECT_EQ(Present().At(32, 32), kWhite);
  wglDeleteContext(other);
}

}  // namespace
