// The commands that set pixel state, their errors, and the rectangle commands outside GL_RENDER.
#include <functional>

#include "tests/soft/pixel_fixture.h"

namespace {

using PixelStateTest = PixelTest;

TEST_F(PixelStateTest, FloatsAreRoundedAndZoomsSnapped) {
  OpenSmall();
  glPixelStoref(GL_UNPACK_SWAP_BYTES, 0.25f);
  // Halves go away from zero, so 3.5 becomes the legal alignment 4 and -2.5 the offset -3. The
  // swap flag is not rounded: 0.25 is nonzero and therefore true.
  glPixelStoref(GL_PACK_ALIGNMENT, 3.5f);
  glPixelTransferf(GL_INDEX_OFFSET, -2.5f);
  EXPECT_EQ(GetInteger(GL_UNPACK_SWAP_BYTES), GL_TRUE);
  EXPECT_EQ(GetInteger(GL_PACK_ALIGNMENT), 4);
  EXPECT_EQ(GetInteger(GL_INDEX_OFFSET), -3);
  for (auto [given, stored] : {std::pair{1.3f, 1.30029296875f}, {-1, -1}, {0, 0}, {1 + 0x1p-11f, 1 + 0x1p-10f}}) {
    glPixelZoom(1, given);
    EXPECT_EQ(GetFloat(GL_ZOOM_Y), stored);
  }
}

TEST_F(PixelStateTest, BadArgumentsAreRefused) {
  // The refusals of the back buffer, of depth and of stencil depend on this window having one
  // buffer and no depth or stencil planes. Drawing depth without a depth buffer is still accepted,
  // unlike reading it.
  OpenSmall(32, {.doubleBuffer = false, .depthBits = 0, .stencil = false});
  float data[4] = {};
  const std::pair<GLenum, std::function<void()>> cases[] = {
      {GL_INVALID_VALUE, [] { glPixelStoref(GL_UNPACK_ALIGNMENT, 2.5f); }},
      {GL_INVALID_VALUE, [] { glPixelStorei(GL_PACK_SKIP_ROWS, -1); }},
      {GL_INVALID_ENUM, [] { glPixelStorei(GL_UNPACK_ALIGNMENT + 1, 0); }},
      {GL_INVALID_ENUM, [] { glPixelTransferf(GL_ZOOM_X, 1); }},
      {GL_INVALID_ENUM, [&] { glPixelMapfv(GL_PIXEL_MAP_A_TO_A + 1, 1, data); }},
      {GL_INVALID_ENUM, [&] { glGetPixelMapfv(GL_PIXEL_MAP_I_TO_I - 1, data); }},
      {GL_INVALID_VALUE, [&] { glPixelMapfv(GL_PIXEL_MAP_S_TO_S, 0, data); }},
      {GL_INVALID_VALUE, [&] { glPixelMapfv(GL_PIXEL_MAP_R_TO_R, -1, data); }},
      {GL_INVALID_OPERATION, [] { glReadBuffer(GL_BACK); }},
      {GL_INVALID_OPERATION, [] { glReadBuffer(GL_RIGHT); }},
      {GL_INVALID_OPERATION, [] { glReadBuffer(GL_AUX0); }},
      {GL_INVALID_ENUM, [] { glReadBuffer(GL_FRONT_AND_BACK); }},
      {GL_NO_ERROR, [] { glReadBuffer(GL_LEFT); }},
      {GL_INVALID_VALUE, [&] { glDrawPixels(1, -1, 0, 0, data); }},
      {GL_INVALID_ENUM, [&] { glDrawPixels(1, 1, GL_INTENSITY, GL_FLOAT, data); }},
      {GL_INVALID_ENUM, [&] { glDrawPixels(1, 1, GL_RGB, 0, data); }},
      {GL_INVALID_ENUM, [&] { glDrawPixels(1, 1, GL_RGBA, GL_BITMAP, data); }},
      {GL_INVALID_OPERATION, [&] { glDrawPixels(1, 1, GL_RGB, GL_UNSIGNED_SHORT_4_4_4_4_EXT, data); }},
      {GL_INVALID_OPERATION, [&] { glDrawPixels(1, 1, GL_STENCIL_INDEX, GL_FLOAT, data); }},
      {GL_NO_ERROR, [&] { glDrawPixels(1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, data); }},
      {GL_INVALID_OPERATION, [&] { glReadPixels(0, 0, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, data); }},
      {GL_INVALID_OPERATION, [&] { glReadPixels(0, 0, 1, 1, GL_COLOR_INDEX, GL_FLOAT, data); }},
      {GL_INVALID_VALUE, [] { glCopyPixels(0, 0, -1, 1, GL_COLOR); }},
      {GL_INVALID_ENUM, [] { glCopyPixels(0, 0, 1, 1, GL_RGBA); }},
      {GL_INVALID_OPERATION, [] { glCopyPixels(0, 0, 1, 1, GL_DEPTH); }},
      {GL_INVALID_OPERATION, [] { glCopyPixels(0, 0, 1, 1, GL_STENCIL); }},
      {GL_INVALID_VALUE, [] { glBitmap(-1, 8, 0, 0, 0, 0, nullptr); }},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    cases[i].second();
    EXPECT_GL_ERROR(cases[i].first) << "case " << i;
    // The same call goes out again between glBegin and glEnd, where even the two that succeed
    // outside must be refused.
    glBegin(GL_POINTS);
    cases[i].second();
    glEnd();
    EXPECT_GL_ERROR(GL_INVALID_OPERATION) << "case " << i << " inside a primitive";
  }
  // The name is kept as it was given, not resolved to GL_FRONT_LEFT.
  EXPECT_EQ(GetInteger(GL_READ_BUFFER), GL_LEFT);
}

TEST_F(PixelStateTest, MapsConvertBetweenTypesAndSurviveRefusals) {
  OpenSmall();
  std::array<GLfloat, 4> floats{};
  std::array<GLuint, 4> ints{};
  std::array<GLushort, 4> shorts{};
  // These entries come back clamped as 1, 0, 0.5 and 0.25, and the two calls that follow must not
  // disturb them: three entries are no power of two, which a map from an index needs, and the
  // other call runs out of memory. As an unsigned int, 0.5 rounds up to 0x80000000.
  SetMap(GL_PIXEL_MAP_I_TO_R, {1.5f, -0.5f, 0.5f, 0.25f});
  SetMap(GL_PIXEL_MAP_I_TO_R, {0, 0, 0});
  EXPECT_GL_ERROR(GL_INVALID_VALUE);
  machine().faults().Fail(sim::Call::kAllocation);
  SetMap(GL_PIXEL_MAP_I_TO_R, {0, 0});
  EXPECT_GL_ERROR(GL_OUT_OF_MEMORY);
  glGetPixelMapuiv(GL_PIXEL_MAP_I_TO_R, ints.data());
  glGetPixelMapusv(GL_PIXEL_MAP_I_TO_R, shorts.data());
  EXPECT_EQ(ints, (std::array<GLuint, 4>{0xFFFFFFFF, 0, 0x80000000, 0x40000000}));
  EXPECT_EQ(shorts, (std::array<GLushort, 4>{65535, 0, 32768, 16384}));

  glPixelMapuiv(GL_PIXEL_MAP_G_TO_G, 4, ints.data());
  glPixelMapusv(GL_PIXEL_MAP_G_TO_G, 0, shorts.data());
  // The nines mark what the query does not write: the map holds one entry at this point, so three
  // of them remain.
  floats.fill(9);
  glGetPixelMapfv(GL_PIXEL_MAP_G_TO_G, floats.data());
  EXPECT_EQ(floats, (std::array<GLfloat, 4>{0, 9, 9, 9}));
  glPixelMapuiv(GL_PIXEL_MAP_G_TO_G, 4, ints.data());
  glPixelMapusv(GL_PIXEL_MAP_B_TO_B, 1, shorts.data());
  glGetPixelMapfv(GL_PIXEL_MAP_G_TO_G, floats.data());
  // The green map has just filled the four floats with 1, 0, 0.5 and 0.25. The single blue entry,
  // 65535 / 65535, then replaces the 0, so one comparison checks both maps.
  glGetPixelMapfv(GL_PIXEL_MAP_B_TO_B, &floats[1]);
  EXPECT_EQ(floats, (std::array<GLfloat, 4>{1, 1, 0.5f, 0.25f}));

  // Entries of an index map are rounded, not clamped, and a query for shorts keeps the low 16
  // bits, so 70000 comes back as 4464.
  SetMap(GL_PIXEL_MAP_I_TO_I, {2.5f, -2.5f, 70000, 0.4f});
  glGetPixelMapfv(GL_PIXEL_MAP_I_TO_I, floats.data());
  glGetPixelMapusv(GL_PIXEL_MAP_I_TO_I, shorts.data());
  EXPECT_EQ(floats, (std::array<GLfloat, 4>{3, -3, 70000, 0}));
  EXPECT_EQ(shorts[2], 70000 - 65536);
}

TEST_F(PixelStateTest, TheStippleGoesThroughTheStoreModesButNotTheTransfer) {
  OpenSmall();
  Bytes padded(32 * 5), mask(128);
  // Rows of 35 bits take 5 bytes. With the lowest bit first, shifting the row number by 3 puts its
  // bits just behind the three skipped ones; row 31 gives 248 and still fits the byte.
  for (int row = 0; row < 32; ++row) padded[5 * row] = row << 3;
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 35);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 3);
  glPixelStorei(GL_UNPACK_LSB_FIRST, GL_TRUE);
  glPolygonStipple(padded.data());

  glPixelTransferi(GL_INDEX_OFFSET, 1);
  glPixelStorei(GL_PACK_LSB_FIRST, GL_TRUE);
  glGetPolygonStipple(mask.data());
  for (int i = 0; i < 128; ++i) ASSERT_EQ(mask[i], i % 4 ? 0 : i / 4) << i;
}

TEST_F(PixelStateTest, NothingIsDrawnInFeedbackOrSelectionOrWithoutARasterPosition) {
  OpenSmall();
  DrawOne(GL_RED, GL_UNSIGNED_BYTE, {255});
  const Bytes before = ReadAll(), image(4, 255);
  const auto draw = [&] {
    glDrawPixels(2, 2, GL_RED, GL_UNSIGNED_BYTE, image.data());
    glCopyPixels(0, 0, 2, 2, GL_COLOR);
    glBitmap(8, 2, 0, 0, 1, 0, image.data());
  };
  // Room for three records of a token, x and y. The bitmap's record must hold the position from
  // before the bitmap moves it.
  std::vector<GLfloat> tokens(9);
  GLuint hits[8];
  glRasterPos2i(2, 3);
  glFeedbackBuffer(tokens.size(), GL_2D, tokens.data());
  glRenderMode(GL_FEEDBACK);
  draw();
  EXPECT_EQ(ReadAll(), before);
  EXPECT_EQ(glRenderMode(GL_RENDER), 9);
  EXPECT_EQ(tokens,
            (std::vector<GLfloat>{GL_DRAW_PIXEL_TOKEN, 2, 3, GL_COPY_PIXEL_TOKEN, 2, 3, GL_BITMAP_TOKEN, 2, 3}));

  glSelectBuffer(std::size(hits), hits);
  glRenderMode(GL_SELECT);
  draw();
  EXPECT_EQ(glRenderMode(GL_RENDER), 0);
  GLfloat position[4];
  glGetFloatv(GL_CURRENT_RASTER_POSITION, position);
  // The bitmap advances the raster position by 1 even where it draws nothing: from 2 to 3 in
  // feedback and on to 4 in selection.
  EXPECT_EQ(position[0], 4);

  glRasterPos2i(-1, 3);
  draw();
  EXPECT_GL_ERROR(GL_NO_ERROR);
  EXPECT_EQ(ReadAll(), before);
}

TEST_F(PixelStateTest, TheStateOutlivesAModeChangeAndTheTablesFollowIt) {
  OpenSmall(16);
  glPixelTransferf(GL_RED_SCALE, 2);
  // Doubled, 50 is 100, which is 12 of 31 in a 16-bit pixel and reads back as 99. At 32 bits it
  // must be 100, so anything still prepared for the old depth would show.
  EXPECT_EQ(DrawOne(GL_RGB, GL_UNSIGNED_BYTE, {50, 255, 0}), (Rgba{99, 255, 0, 255}));
  machine().ChangeMode({.bits = 32});
  EXPECT_EQ(GetInteger(GL_UNPACK_ALIGNMENT), 1);
  EXPECT_EQ(DrawOne(GL_RGB, GL_UNSIGNED_BYTE, {50, 255, 0}), (Rgba{100, 255, 0, 255}));
}

TEST_F(PixelStateTest, WithoutWorkingRowsNothingIsDrawn) {
  OpenSmall();
  // The fault hits a single allocation: the first draw is dropped whole and reports it, and the
  // second goes through.
  machine().faults().Fail(sim::Call::kAllocation);
  EXPECT_EQ(DrawOne(GL_RED, GL_UNSIGNED_BYTE, {255}), Rgba{});
  EXPECT_GL_ERROR(GL_OUT_OF_MEMORY);
  EXPECT_EQ(DrawOne(GL_RED, GL_UNSIGNED_BYTE, {255}), (Rgba{255, 0, 0, 255}));
}

}  // namespace
