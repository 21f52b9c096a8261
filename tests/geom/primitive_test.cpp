// glBegin and glEnd, long primitives, and how each mode is decomposed.
#include <algorithm>
#include <cmath>

#include "tests/geom/shapes.h"
#include "tests/support/packet_log.h"

namespace {

// The tests draw and then read the outcome back as feedback primitives, pixels, selection records
// or the packets sent to the simulated chip. Their numbers rest on Open() giving a 64 by 64 window
// in which a vertex at (x, y) lands on window position (x, y), object z 0 becomes depth 0.5 and z
// -0.5 becomes 0.75.
class PrimitiveTest : public GlTest {
 protected:
  void SetUp() override { Open(); }

  static std::string OutlineOf(GLenum mode, const Points& points) {
    return Outline(FeedbackPrimitives([&] { DrawPoints(mode, points); }));
  }

  // Sets a color before each vertex, so `colors` needs at least as many entries as `points`;
  // further entries are ignored.
  static void DrawColored(GLenum mode, const Points& points, const std::vector<uint32_t>& colors) {
    glBegin(mode);
    for (size_t i = 0; i < points.size(); ++i) {
      SetColor(colors[i]);
      glVertex2fv(points[i].data());
    }
    glEnd();
  }
};

// A strip between two rows, facing front.
Points Ribbon(int count) {
  Points points;
  // Even vertices lie on the row y = 40 and odd ones on y = 8, with x growing by 0.1 per pair. The
  // first three are (2, 40), (2, 8) and (2.1, 40), which run counter-clockwise, and 600 points
  // reach x = 31.9, still inside the window.
  for (int i = 0; i < count; ++i) points.push_back({2 + 0.1f * static_cast<float>(i / 2), i % 2 ? 8.0f : 40.0f});
  return points;
}

float Length(const FedPrimitive& line) {
  // Measures between the first two vertices, so it is meant for lines; at() throws if there are
  // fewer.
  const Floats from = line.vertices.at(0).Xy(), to = line.vertices.at(1).Xy();
  return std::hypot(to[0] - from[0], to[1] - from[1]);
}

TEST_F(PrimitiveTest, MisplacedCommandsAreRefusedOrIgnored) {
  glEnd();
  EXPECT_GL_ERROR(GL_INVALID_OPERATION);
  // Each command is issued between glBegin and glEnd, where it has to raise its error without
  // ending or disturbing the open primitive.
  const struct {
    void (*inside)();
    GLenum error;
  } kCases[] = {{[] { glBegin(GL_POLYGON + 1); }, GL_INVALID_ENUM},
                {[] { glBegin(GL_LINES); }, GL_INVALID_OPERATION},
                {[] { glRectf(0, 0, 1, 1); }, GL_INVALID_OPERATION},
                {[] { glDrawArrays(GL_POINTS, 0, 1); }, GL_INVALID_OPERATION}};
  for (const auto& [inside, error] : kCases) {
    const Traced traced = FeedbackPrimitives([command = inside] {
      glBegin(GL_POINTS);
      command();
      glVertex2i(3, 4);
      glEnd();
      // These vertices come after glEnd and belong to no primitive. The one expected point shows
      // that none of them is drawn, however many pile up.
      for (int i = 0; i < 3000; ++i) glVertex2i(9, 9);
    });
    EXPECT_EQ(Outline(traced), "P(3,4)");
    EXPECT_GL_ERROR(error);
  }
}

TEST_F(PrimitiveTest, EveryModeDrawsItsCompletePrimitives) {
  // Five vertices leave a remainder in several modes: GL_LINES makes two lines and GL_TRIANGLES
  // one triangle, and the vertices left over are dropped. Triangles are listed with the provoking
  // vertex first, which is the last vertex of the triangle or quad, except that GL_POLYGON starts
  // from its first. The second strip triangle reads 3, 2, 1, which keeps its winding the same as
  // that of the first.
  const Points five = {{0, 0}, {9, 0}, {1, 5}, {8, 6}, {2, 9}};
  const std::pair<GLenum, const char*> kCases[] = {
      {GL_POINTS, "P(0,0) P(9,0) P(1,5) P(8,6) P(2,9)"},
      {GL_LINES, "R(0,0)(9,0) R(1,5)(8,6)"},
      {GL_LINE_STRIP, "R(0,0)(9,0) L(9,0)(1,5) L(1,5)(8,6) L(8,6)(2,9)"},
      {GL_LINE_LOOP, "R(0,0)(9,0) L(9,0)(1,5) L(1,5)(8,6) L(8,6)(2,9) L(2,9)(0,0)"},
      {GL_TRIANGLES, "T(1,5)(0,0)(9,0)"},
      {GL_TRIANGLE_STRIP, "T(1,5)(0,0)(9,0) T(8,6)(1,5)(9,0) T(2,9)(1,5)(8,6)"},
      {GL_TRIANGLE_FAN, "T(1,5)(0,0)(9,0) T(8,6)(0,0)(1,5) T(2,9)(0,0)(8,6)"},
      {GL_QUADS, "T(8,6)(0,0)(9,0) T(8,6)(9,0)(1,5)"},
      {GL_QUAD_STRIP, "T(8,6)(1,5)(0,0) T(8,6)(0,0)(9,0)"},
      {GL_POLYGON, "T(0,0)(9,0)(1,5) T(0,0)(1,5)(8,6) T(0,0)(8,6)(2,9)"},
  };
  // Moves the vertices at 0 off the window's edge. Outline rounds to tenths, so the shift does not
  // show in the strings.
  glTranslatef(0.01f, 0.01f, 0);
  for (const auto& [mode, outline] : kCases) EXPECT_EQ(OutlineOf(mode, five), outline) << mode;
  EXPECT_EQ(OutlineOf(GL_QUADS, {{0, 0}, {9, 0}, {9, 9}}), "");
  // A rectangle is split like a quad with corners (1,2), (3,2), (3,4), (1,4): both triangles start
  // at the fourth corner.
  EXPECT_EQ(Outline(FeedbackPrimitives([] { glRects(1, 2, 3, 4); })), "T(1,4)(1,2)(3,2) T(1,4)(3,2)(3,4)");
}

TEST_F(PrimitiveTest, LongPrimitivesGoOnAcrossFlushes) {
  // The ribbon and the circle face front throughout, so with culling on the counts check the
  // winding too: a triangle that came out reversed would be missing.
  glEnable(GL_CULL_FACE);
  for (const int count : {252, 253, 254, 600}) {
    SCOPED_TRACE(count);
    const auto n = static_cast<size_t>(count);
    const Points circle = CirclePoints(count), ribbon = Ribbon(count);
    EXPECT_EQ(FeedbackPrimitives([&] { DrawPoints(GL_TRIANGLE_STRIP, ribbon); }).size(), n - 2);
    // An odd last vertex completes no quad. For 253 vertices, 253 / 2 * 2 - 2 = 250 triangles,
    // that is 125 quads.
    EXPECT_EQ(FeedbackPrimitives([&] { DrawPoints(GL_QUAD_STRIP, ribbon); }).size(), n / 2 * 2 - 2);
    // One line fewer than vertices, and a single stipple restart at the start. The ribbon doubles
    // back at each inner vertex, so no segments are straight enough to be merged.
    EXPECT_EQ(Kinds(FeedbackPrimitives([&] { DrawPoints(GL_LINE_STRIP, ribbon); })), "R" + std::string(n - 2, 'L'));

    const Traced fan = FeedbackPrimitives([&] { DrawPoints(GL_TRIANGLE_FAN, circle); });
    ASSERT_EQ(fan.size(), n - 2);
    for (size_t i = 0; i < fan.size(); ++i) {
      // In a fan triangle vertex 1 is the hub, here circle[0] at x = 32 + 30 = 62, and vertex 2 is
      // the rim point before the newest. Both would be wrong if the hub or the last rim point were
      // lost on the way.
      EXPECT_NEAR(fan[i].vertices[1].position[0], 62, 0.001);
      EXPECT_NEAR(fan[i].vertices[2].position[1], circle[i + 1][1], 0.001);
    }

    const Traced loop = FeedbackPrimitives([&] { DrawPoints(GL_LINE_LOOP, circle); });
    ASSERT_EQ(Kinds(loop), "R" + std::string(n - 1, 'L'));
    // Line i ends at point i + 1, and the modulo makes the last line end at point 0, which has to
    // be remembered from the start of the loop.
    for (size_t i = 0; i < n; ++i) EXPECT_NEAR(loop[i].vertices[1].position[1], circle[(i + 1) % n][1], 0.001);
  }
}

TEST_F(PrimitiveTest, LongPolygonHasNoSeamInItsOutline) {
  glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  const Traced outline = FeedbackPrimitives([] { DrawPoints(GL_POLYGON, CirclePoints(600)); });
  // One line per side and nothing else. A side of this circle is about 2 * pi * 30 / 600 = 0.31
  // long, so an inner edge between two parts of the polygon would show both in the count and as a
  // line longer than 0.4.
  EXPECT_EQ(outline.size(), 600u);
  for (const FedPrimitive& line : outline) EXPECT_LT(Length(line), 0.4f);
}

TEST_F(PrimitiveTest, CarriedVerticesKeepTheColorsTheyWereLitWith) {
  // With no ambient light and no light source enabled, the lit color is the emission alone, and
  // that follows the current color. Each vertex should therefore come back with exactly the color
  // set for it.
  const GLfloat black[] = {0, 0, 0, 1};
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, black);
  glColorMaterial(GL_FRONT_AND_BACK, GL_EMISSION);
  glEnable(GL_COLOR_MATERIAL);
  glEnable(GL_LIGHTING);
  const Points points = Ribbon(300);
  // Vertices 0 to 251 are red and the rest green. If vertices kept from before the change were lit
  // again with the newer material, red ones would turn green.
  std::vector<uint32_t> colors(252, kRed);
  colors.resize(300, kGreen);
  for (const GLenum mode : {GL_TRIANGLE_STRIP, GL_LINE_LOOP}) {
    for (const FedPrimitive& primitive : FeedbackPrimitives([&] { DrawColored(mode, points, colors); }))
      for (const FedVertex& vertex : primitive.vertices)
        ASSERT_EQ(RgbOf(vertex), vertex.position[0] < points[252][0] - 0.05f ? kRed : kGreen) << vertex.position[0];
  }
}

TEST_F(PrimitiveTest, SmoothLinesFollowTheDepthTestAsItChanges) {
  glEnable(GL_LINE_SMOOTH);
  const auto lineBehindSquare = [this] {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SetColor(kRed);
    // Object z 0.5 gives depth 0.25 and the line's -0.5 gives 0.75, so the square is nearer. The
    // line covers it at (32, 32) when the depth test is off and is hidden when it is on.
    DrawPrimitive(GL_QUADS, {{16, 16, 0.5f}, {48, 16, 0.5f}, {48, 48, 0.5f}, {16, 48, 0.5f}});
    SetColor(kGreen);
    DrawPrimitive(GL_LINES, {{4, 32.5f, -0.5f}, {60, 32.5f, -0.5f}});
    return Present().At(32, 32);
  };
  // Line smoothing stays enabled while the depth test goes on and off again, so both directions of
  // the change are covered.
  for (const bool depthTest : {false, true, false}) {
    (depthTest ? glEnable : glDisable)(GL_DEPTH_TEST);
    EXPECT_TRUE(ColorNear(lineBehindSquare(), depthTest ? kRed : kGreen)) << depthTest;
  }
}

TEST_F(PrimitiveTest, NearlyStraightStripSegmentsAreMerged) {
  // An inner vertex is dropped when it lies close to the merged line. In the first case (11, 8.9)
  // is 0.1 off the line from (1, 9) to (31, 8.4). In the third, (21, 8.6) would be about 0.33 off
  // a line to (31, 8.9), so it stays. The fourth has steps of less than a pixel, and the last
  // turns back on itself, which must not shorten the line.
  const std::pair<Points, const char*> kCases[] = {
      {{{1, 9}, {11, 8.9f}, {21, 8.6f}, {31, 8.4f}}, "R(1,9)(31,8.4)"},
      {{{1, 9}, {11, 8.9f}, {21, 7}, {31, 8.4f}}, "R(1,9)(11,8.9) L(11,8.9)(21,7) L(21,7)(31,8.4)"},
      {{{1, 9}, {11, 8.9f}, {21, 8.6f}, {31, 8.9f}}, "R(1,9)(21,8.6) L(21,8.6)(31,8.9)"},
      {{{5, 5}, {5.2f, 5.3f}, {4.8f, 5.1f}, {5.4f, 5}}, "R(5,5)(5.4,5)"},
      {{{1, 1}, {9, 9}, {5, 5}}, "R(1,1)(9,9) L(9,9)(5,5)"},
  };
  for (const auto& [points, outline] : kCases) EXPECT_EQ(OutlineOf(GL_LINE_STRIP, points), outline);
  // The points are exactly in line, but the color changes only in the second half. Merging would
  // spread the change over the whole length, so both segments must remain.
  EXPECT_EQ(Kinds(FeedbackPrimitives([] {
              DrawColored(GL_LINE_STRIP, {{1, 1}, {5, 5}, {9, 9}}, {kRed, kRed, kBlue});
            })),
            "RL");
}

TEST_F(PrimitiveTest, StippleRestartsOnlyWherePrimitivesDoUnderClipping) {
  // The first point is left of the window and the third above it, so clipping moves the ends of
  // several segments. A strip or loop still restarts the stipple once, even where a segment enters
  // the window anew, while separate lines restart it each time.
  const Points points = {{-8, 8}, {8, 8}, {8, 80}, {24, 8}};
  EXPECT_EQ(Kinds(FeedbackPrimitives([&] { DrawPoints(GL_LINES, points); })), "RR");
  EXPECT_EQ(Kinds(FeedbackPrimitives([&] { DrawPoints(GL_LINE_STRIP, points); })), "RLL");
  EXPECT_EQ(Kinds(FeedbackPrimitives([&] { DrawPoints(GL_LINE_LOOP, points); })), "RLLL");
}

TEST_F(PrimitiveTest, PolygonModesFollowFacingEdgeFlagsAndCulling) {
  const auto draw = [](const Points& corners) {
    return Outline(FeedbackPrimitives([&] {
      glBegin(GL_POLYGON);
      for (size_t i = 0; i < corners.size(); ++i) {
        // Corners 0 and 2 begin boundary edges. Point mode draws just those corners, and line mode
        // draws the edges that start at them.
        glEdgeFlag(i % 2 == 0);
        glVertex2fv(corners[i].data());
      }
      glEnd();
    }));
  };
  const Points front = {{1, 1}, {9, 1}, {9, 9}, {1, 9}}, back = {{1, 1}, {1, 9}, {9, 9}, {9, 1}};
  glPolygonMode(GL_FRONT, GL_POINT);
  glPolygonMode(GL_BACK, GL_LINE);
  EXPECT_EQ(draw(front), "P(1,1) P(9,9)");
  // The second edge is an L although the one before it is left out: the stipple goes on within a
  // polygon.
  EXPECT_EQ(draw(back), "R(1,1)(1,9) L(9,9)(9,1)");
  glEnable(GL_CULL_FACE);
  EXPECT_EQ(draw(back), "");
  // Clockwise now counts as front, so the same corners escape the culling of back faces and take
  // the point mode set for the front.
  glFrontFace(GL_CW);
  EXPECT_EQ(draw(back), "P(1,1) P(9,9)");
  glCullFace(GL_FRONT_AND_BACK);
  EXPECT_EQ(draw(back), "");
}

TEST_F(PrimitiveTest, ClippedOutlinesShowNoDiagonal) {
  glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  // A quad strip takes its corners in zigzag order, so the last two are swapped to give the same
  // shape.
  const Points quad = {{-32, 8}, {40, 8}, {40, 56}, {-32, 56}}, strip = {quad[0], quad[1], quad[3], quad[2]};
  for (const GLenum mode : {GL_QUADS, GL_QUAD_STRIP, GL_POLYGON}) {
    float length = 0;
    for (const FedPrimitive& line : FeedbackPrimitives([&] { DrawPoints(mode, mode == GL_QUAD_STRIP ? strip : quad); }))
      length += Length(line);
    // Clipped at x = 0, the quad is 40 wide and 48 high. The sum includes the new edge along the
    // window border, and a drawn diagonal would add to it.
    EXPECT_NEAR(length, 2 * (40 + 48), 0.01) << mode;
  }
}

TEST_F(PrimitiveTest, FlatFacesTakeTheProvokingColorWholeOrClipped) {
  glShadeModel(GL_FLAT);
  const std::vector<uint32_t> colors = {kRed, kGreen, kBlue, kYellow};
  for (const Path path : kPaths) {
    UsePath(path);
    // At 64 the quad just fits the window; at 4000 it must be clipped, and the corners made by
    // clipping have to take the provoking color too.
    for (const float right : {64.0f, 4000.0f}) {
      const Points quad = {{8, 8}, {right, 8}, {right, 56}, {8, 56}}, strip = {quad[0], quad[1], quad[3], quad[2]};
      for (const GLenum mode : {GL_QUADS, GL_QUAD_STRIP, GL_POLYGON}) {
        ClearTo(kBlack);
        DrawColored(mode, mode == GL_QUAD_STRIP ? strip : quad, colors);
        // Quads and quad strips take the color of their fourth vertex, yellow, and a polygon that
        // of its first, red.
        EXPECT_TRUE(ShowsRect(Present(), {8, 8, 56, 48}, mode == GL_POLYGON ? kRed : kYellow))
            << path << ", mode " << mode << ", to " << right;
      }
    }
  }
}

TEST_F(PrimitiveTest, FlatFacesKeepOneColorWithProjectiveCoordinates) {
  glShadeModel(GL_FLAT);
  UseQuadrantTexture();
  // 2.25 / 3 = 0.75 falls in the white texel, which leaves the cyan face as it is. Without the
  // division 2.25 repeats to 0.25, the red texel, and red times cyan is black.
  glTexCoord4f(2.25f, 2.25f, 0, 3);  // the white texel, and the red one if q is lost
  ClearTo(kBlack);
  DrawColored(GL_QUADS, {{8, 8}, {56, 8}, {56, 56}, {8, 56}}, {kRed, kGreen, kBlue, kCyan});
  EXPECT_TRUE(ShowsRect(Present(), {8, 8, 48, 48}, kCyan));
}

TEST_F(PrimitiveTest, FlatFacesKeepOneSeparateSpecularColor) {
  const GLfloat black[] = {0, 0, 0, 1};
  glShadeModel(GL_FLAT);
  glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, black);
  // Has to come before GL_COLOR_MATERIAL is enabled: by default the tracking writes ambient and
  // diffuse, which would overwrite the black set above.
  glColorMaterial(GL_FRONT, GL_SPECULAR);
  glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL_EXT, GL_SEPARATE_SPECULAR_COLOR_EXT);
  for (const GLenum enable : {GL_COLOR_MATERIAL, GL_LIGHTING, GL_LIGHT0}) glEnable(enable);
  for (const GLint twoSided : {GL_FALSE, GL_TRUE}) {
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, twoSided);
    for (const Path path : kPaths) {
      UsePath(path);
      ClearTo(kBlack);
      DrawColored(GL_QUADS, {{8, 8}, {56, 8}, {56, 56}, {8, 56}}, {kRed, kGreen, kBlue, kCyan});
      // The normal, the light and the viewer all lie along z, so the highlight has full strength
      // and the face shows the specular color of its fourth vertex.
      EXPECT_TRUE(ShowsRect(Present(), {8, 8, 48, 48}, kCyan)) << path << ", two-sided " << twoSided;
    }
  }
}

TEST_F(PrimitiveTest, PolygonOffsetAddsUnitsAndSlopeToEachPolygonAlone) {
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(2, 0);
  // Window z rises by 0.25 over 32 pixels in the first triangle; the second has no area.
  const Traced sloped = FeedbackPrimitives([] {
    glBegin(GL_TRIANGLE_FAN);
    glVertex3f(8, 8, 0);
    glVertex3f(40, 8, -0.5f);
    glVertex3f(8, 40, 0);
    glVertex3f(8, 24, 0);
    glEnd();
  });
  ASSERT_EQ(sloped.size(), 2u);
  // Vertex 1 is the hub, whose depth is 0.5 in both triangles. With factor 2 the first adds 2 *
  // 0.25 / 32 = 0.0156; the second has no slope to add and must not inherit that of the first,
  // though they share the hub.
  EXPECT_NEAR(sloped[0].vertices[1].position[2], 0.5 + 2 * 0.25 / 32, 1e-4);
  EXPECT_NEAR(sloped[1].vertices[1].position[2], 0.5, 1e-4);

  glEnable(GL_DEPTH_TEST);
  for (const Path path : kPaths) {
    UsePath(path);
    ClearTo(kBlack);
    // The three rectangles have equal depth but for the offset. Green is pulled nearer and
    // replaces red, and blue is pushed back and fails the depth test.
    for (const auto& [units, color] : {std::pair{0.0f, kRed}, {-2.0f, kGreen}, {2.0f, kBlue}}) {
      glPolygonOffset(0, units);
      SetColor(color);
      glRecti(8, 8, 24, 24);
    }
    EXPECT_TRUE(ShowsRect(Present(), {8, 8, 16, 16}, kGreen)) << path;
  }
}

TEST_F(PrimitiveTest, GuardBandSparesPolygonsTheClipping) {
  // Returns the smallest x among the vertices that reach the chip, which tells whether a corner
  // left of the window was sent as it is or clipped first.
  const auto leftmostSent = [&](GLenum mode, float x) {
    PacketLog log(machine());
    DrawPoints(mode, {{x, 8}, {40, 8}, {40, 40}});
    float leftmost = 1e9;
    for (const sim::DrawPacket& packet : log.All<sim::DrawPacket>())
      for (uint32_t i = 0; i < packet.count; ++i) leftmost = std::min(leftmost, packet.Vertex(i).x);
    return leftmost;
  };
  // A filled triangle may reach far outside the window unclipped: -2000 is still sent, while -2100
  // is cut at the window's edge. Lines are cut there at once, and a point outside is not sent, so
  // the leftmost is the one at 40.
  EXPECT_LT(leftmostSent(GL_TRIANGLES, -2000), -1900);
  EXPECT_GT(leftmostSent(GL_TRIANGLES, -2100), -2);
  EXPECT_GT(leftmostSent(GL_LINE_LOOP, -100), -2);
  EXPECT_GT(leftmostSent(GL_POINTS, -100), 38);
  // The triangle faces front and is still filled, yet a line mode for back faces is enough to have
  // it clipped at the window.
  glPolygonMode(GL_BACK, GL_LINE);
  EXPECT_GT(leftmostSent(GL_TRIANGLES, -100), -2);
}

TEST_F(PrimitiveTest, SelectionTakesWholeVisibleFrontFacesOnly) {
  std::array<GLuint, 32> records{};
  glSelectBuffer(records.size(), records.data());
  glRenderMode(GL_SELECT);
  glEnable(GL_CULL_FACE);
  // The name stack starts empty, and glLoadName replaces its top, so one name has to be pushed
  // first.
  glPushName(1);
  // The bounding box overlaps the window's corner, but the triangle lies beyond x + y = 140 and
  // the corner (64, 64) has a sum of 128. No hit may be recorded.
  DrawPoints(GL_TRIANGLES, {{60, 80}, {80, 60}, {80, 80}});
  glLoadName(2);
  // Clockwise and therefore culled; the fourth vertex completes no triangle and must not count as
  // a hit either.
  DrawPoints(GL_TRIANGLES, {{8, 8}, {8, 40}, {40, 8}, {9, 9}});
  glLoadName(3);
  glBegin(GL_LINES);
  glVertex3f(8, 8, 1);
  glVertex3f(9, 9, 1);
  glVertex3f(9, 9, 0);
  glEnd();
  glLoadName(4);
  glRecti(8, 8, 40, 40);
  ASSERT_EQ(glRenderMode(GL_RENDER), 2);
  // A hit record holds the number of names, the least and greatest depth and then the names, so
  // these hits start at records 0 and 4. The line at z = 1 has depth 0; the unpaired vertex at z =
  // 0 would raise the maximum to about half the 32-bit range.
  EXPECT_LT(records[2], 1000u) << "the left-over vertex counted";
  EXPECT_EQ(records[3], 3u);
  EXPECT_EQ(records[7], 4u);
}

TEST_F(PrimitiveTest, AttenuatedPointsBringTheirOwnTexture) {
  const GLfloat attenuation[] = {0, 1, 0};
  glPointParameterfvEXT(GL_DISTANCE_ATTENUATION_EXT, attenuation);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 1000);
  glRecti(0, 0, 1, 1);
  // No vertex array is enabled, so this draws nothing and must not bring in the texture.
  glDrawArrays(GL_POINTS, 0, 1);
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));

  glRecti(0, 0, 1, 1);
  DrawPoints(GL_POINTS, {{32, 32}});
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
  EXPECT_EQ(GetInteger(GL_TEXTURE_BINDING_2D), 45629323);
  // The application's unpack state must survive the texture's creation, and must not have shifted
  // the image read either.
  EXPECT_EQ(GetInteger(GL_UNPACK_SKIP_ROWS), 1000);

  std::array<uint32_t, 256> texels{};
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
  EXPECT_EQ(texels[0], 0u);
  // The image is 16 x 16: its corner is empty and the texel at (8, 8) opaque white.
  EXPECT_EQ(texels[8 * 16 + 8], 0xFFFFFFFF);
  glGetTexImage(GL_TEXTURE_2D, 4, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
  // Level 4 is the single texel at the end of the chain 16, 8, 4, 2, 1. Just the upper four bits
  // of its alpha are compared.
  EXPECT_EQ(texels[0] >> 28, 176u >> 4);
  EXPECT_GL_ERROR(GL_NO_ERROR);
}

TEST_F(PrimitiveTest, PointsOfAClippedBatchKeepToTheVisibleRectangles) {
  glDrawBuffer(GL_FRONT);
  ClearTo(kBlack);
  const sim::Rect mine = machine().WindowRect(window());
  // Hides columns 24 to 39 of the window, which leaves two visible rectangles. Of the four points,
  // the one at 32 is covered and the one at 70 lies outside the window.
  machine().Cover({mine.x + 24, mine.y, 16, mine.height});
  const sim::Image before = Front();
  DrawPoints(GL_POINTS, {{8.5f, 8.5f}, {32.5f, 8.5f}, {56.5f, 8.5f}, {70, 8}});
  // Covered pixels are compared with the picture taken before drawing, so a point written over the
  // other window would show.
  EXPECT_TRUE(ImageIs(Front(), [&](int x, int y) { return y == 8 && (x == 8 || x == 56) ? kWhite : before.At(x, y); }));
}

}  // namespace
