// The feedback and selection render modes.
#include "tests/geom/feedback_capture.h"

namespace {

using Words = std::vector<GLuint>;

// Checks what the pipeline hands back when it writes vertices or hit records to memory instead of
// drawing. The feedback tests compare the token stream from FeedbackValues, or drive the buffer
// and mode calls themselves to provoke an overflow. The selection tests go through Select, which
// enters the mode, draws, and takes the hit count from the return to GL_RENDER. Coordinates are
// window pixels, while z runs from 1 at the near plane to -1 at the far plane, so z = 0 gives
// depth 0.5.
class FeedbackTest : public GlTest {
 protected:
  void SetUp() override { Open({.format = {.depthBits = 16, .stencil = false}}); }
};

TEST_F(FeedbackTest, EachTypeHasItsValues) {
  glColor4ub(255, 0, 51, 102);
  glTexCoord4f(1, 2, 3, 1);
  // The point {8, 12, 1, 2} is divided by w = 2, giving x 4, y 6 and z 0.5, which lands at depth
  // 0.25. The colour bytes 51 and 102 are 0.2 and 0.4 of 255.
  const std::pair<GLenum, Floats> kCases[] = {
      {GL_2D, {GL_POINT_TOKEN, 4, 6}},
      {GL_3D, {GL_POINT_TOKEN, 4, 6, 0.25}},
      {GL_3D_COLOR, {GL_POINT_TOKEN, 4, 6, 0.25, 1, 0, 0.2f, 0.4f}},
      {GL_3D_COLOR_TEXTURE, {GL_POINT_TOKEN, 4, 6, 0.25, 1, 0, 0.2f, 0.4f, 1, 2, 3, 1}},
      {GL_4D_COLOR_TEXTURE, {GL_POINT_TOKEN, 4, 6, 0.25, 2, 1, 0, 0.2f, 0.4f, 1, 2, 3, 1}},
  };
  for (GLenum buffer : {GL_BACK, GL_FRONT}) {
    glDrawBuffer(buffer);
    for (const auto& [type, expected] : kCases)
      EXPECT_TRUE(FloatsNear(FeedbackValues(type, [] { DrawPrimitive(GL_POINTS, {{8, 12, 1, 2}}); }), expected));
  }
}

TEST_F(FeedbackTest, TokensComeInOrder) {
  const GLubyte pixel[4] = {};
  ClearTo(kBlack);
  glEnable(GL_CULL_FACE);
  // Outside feedback mode this leaves no token, so the stream below starts with the polygon.
  glPassThrough(1);
  const Floats values = FeedbackValues(GL_2D, [&] {
    // The second triangle runs clockwise and is culled, hence a single polygon token.
    DrawPrimitive(GL_TRIANGLES, {{8, 8}, {40, 8}, {8, 40}, {8, 8}, {8, 40}, {40, 8}});
    glPassThrough(2.5);
    DrawPrimitive(GL_LINE_STRIP, {{1, 1}, {9, 1}, {9, 9}});
    glRasterPos2f(5, 6);
    // The bitmap is reported at 5, 6 and then moves the raster position right by 2, so the pixel
    // commands after it report 7, 6.
    glBitmap(1, 1, 0, 0, 2, 0, pixel);
    glDrawPixels(1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    glCopyPixels(0, 0, 1, 1, GL_COLOR);
  });
  // clang-format off
  EXPECT_TRUE(FloatsNear(values, {GL_POLYGON_TOKEN, 3, 8, 40, 8, 8, 40, 8,
                                  GL_PASS_THROUGH_TOKEN, 2.5,
                                  GL_LINE_RESET_TOKEN, 1, 1, 9, 1,
                                  GL_LINE_TOKEN, 9, 1, 9, 9,
                                  GL_BITMAP_TOKEN, 5, 6,
                                  GL_DRAW_PIXEL_TOKEN, 7, 6,
                                  GL_COPY_PIXEL_TOKEN, 7, 6}));
  // clang-format on
  EXPECT_TRUE(ShowsRect(Present(), {}, kWhite));
}

TEST_F(FeedbackTest, AFullBufferKeepsWhatFits) {
  Floats buffer(5);
  glFeedbackBuffer(5, GL_3D, buffer.data());
  glRenderMode(GL_FEEDBACK);
  // A GL_3D point takes four values, so five hold the first point and just the token of the
  // second.
  DrawPrimitive(GL_POINTS, {{1, 2}, {3, 4}});
  glFeedbackBuffer(5, GL_3D, buffer.data());
  EXPECT_GL_ERROR(GL_INVALID_OPERATION);
  // The -1 reports the overflow. Entering the mode again starts at the front of the buffer, so the
  // old contents are checked before the next draw, which then counts 4.
  EXPECT_EQ(glRenderMode(GL_FEEDBACK), -1);
  EXPECT_TRUE(FloatsNear(buffer, {GL_POINT_TOKEN, 1, 2, 0.5, GL_POINT_TOKEN}));
  DrawPrimitive(GL_POINTS, {{1, 2}});
  EXPECT_EQ(glRenderMode(GL_RENDER), 4);

  // Both arguments are bad here; the type is judged before the size.
  glFeedbackBuffer(-1, GL_POINT, buffer.data());
  EXPECT_GL_ERROR(GL_INVALID_ENUM);
  glFeedbackBuffer(-1, GL_2D, buffer.data());
  EXPECT_GL_ERROR(GL_INVALID_VALUE);
}

class SelectTest : public FeedbackTest {
 protected:
  // The 16-bit depth range ends at 65535 / 65536.
  static constexpr GLuint kMiddle = 2147450879, kFarthest = 4294901759;

  GLint Select(size_t words, const std::function<void()>& draw) {
    // The filler makes words that were not written recognisable.
    buffer_.assign(words, 0xDEAD);
    glSelectBuffer(static_cast<GLsizei>(words), buffer_.data());
    glRenderMode(GL_SELECT);
    draw();
    return glRenderMode(GL_RENDER);
  }

  Words buffer_;
};

TEST_F(SelectTest, EachChangeOfTheNamesOpensANewRecord) {
  // A record is the name count, the smallest and largest depth, then the names. The four records
  // take 3 + 5 + 4 + 4 = 16 words, so the 17th keeps its filler. Nothing is drawn between the
  // first two pushes, and the raster position at x = -1 is invalid, so neither yields a record.
  const GLint hits = Select(17, [] {
    DrawPrimitive(GL_POINTS, {{1, 1, 0}});
    glPushName(7);
    glPushName(8);
    DrawPrimitive(GL_POINTS, {{1, 1, 0}});
    DrawPrimitive(GL_LINES, {{1, 1, 0.5}, {1, 1, 3}});  // Clipped at the near plane.
    glLoadName(9);
    glRasterPos2f(-1, 0);
    glPopName();
    glRasterPos3f(1, 1, -1);
    glInitNames();
    glPushName(3);
    glRectf(-5000, -5000, 5000, 5000);
  });
  EXPECT_EQ(hits, 4);
  EXPECT_EQ(buffer_, (Words{0, kMiddle, kMiddle, 2, 0, kMiddle, 7, 8, 1, kFarthest, kFarthest, 7, 1, kMiddle, kMiddle,
                            3, 0xDEAD}));
}

TEST_F(SelectTest, OnlyVisiblePolygonsHit) {
  glEnable(GL_CULL_FACE);
  const auto scene = [] {
    glPushName(1);
    glRecti(8, 8, 16, 16);
    glLoadName(2);
    // Counter-clockwise, with a bounding box that overlaps the 64 by 64 window, but its x + y is
    // at least 128 + 4 everywhere while the window's corner reaches 128. It is clipped away rather
    // than culled.
    DrawPrimitive(GL_TRIANGLES, {{60, 80}, {80, 60}, {80, 80}});
    glLoadName(3);
    DrawPrimitive(GL_TRIANGLES, {{8, 8}, {8, 40}, {40, 8}});
  };
  EXPECT_EQ(Select(4, scene), 1);
  EXPECT_EQ(buffer_, (Words{1, kMiddle, kMiddle, 1}));
  // Now the rectangle is the back face and the third triangle the front face, so the hit moves
  // from name 1 to name 3.
  glFrontFace(GL_CW);
  EXPECT_EQ(Select(4, scene), 1);
  EXPECT_EQ(buffer_[3], 3u);
  glCullFace(GL_FRONT_AND_BACK);
  EXPECT_EQ(Select(4, scene), 0);
}

TEST_F(SelectTest, ARecordThatDoesNotFitIsAnOverflow) {
  // A record with one name needs four words, so these sizes cut it short. The part that fits is
  // still written, beginning with the name count.
  for (size_t words : {1, 2, 3}) {
    EXPECT_EQ(Select(words, [] { glPushName(1), DrawPrimitive(GL_POINTS, {{1, 1}, {1, 1, 1}}); }), -1);
    EXPECT_EQ(buffer_.back(), words == 1 ? 1 : kMiddle);
  }
}

TEST_F(SelectTest, TheNameStackHasBounds) {
  glPopName();
  EXPECT_GL_ERROR(GL_NO_ERROR) << "ignored outside the mode";
  Select(1, [] {
    glLoadName(1);
    EXPECT_GL_ERROR(GL_INVALID_OPERATION);
    glPopName();
    EXPECT_GL_ERROR(GL_STACK_UNDERFLOW);
    // Fills the stack exactly. The push after it must fail and leave the depth at 128.
    for (int i = 0; i < 128; ++i) glPushName(i);
    EXPECT_GL_ERROR(GL_NO_ERROR);
    glPushName(0);
    EXPECT_GL_ERROR(GL_STACK_OVERFLOW);
    EXPECT_EQ(GetInteger(GL_NAME_STACK_DEPTH), 128);
  });
}

}  // namespace
