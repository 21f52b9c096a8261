/*
 * Checks what software does to a single fragment on its way to the buffers: alpha, stencil and
 * depth tests, polygon offset, blending, logic operations, dithering and fog. The tests are mostly
 * tables of GL state and expected values, and each case first brings the buffers to a known
 * content. Many of them draw through DrawOverProbes and look at the pixels listed in kProbes,
 * while others count colours over the whole window. The order of the stages matters throughout,
 * since an early rejection decides which later updates may still happen.
 */
#include <algorithm>

#include "tests/soft/soft_test.h"

namespace {

using SoftFragmentTest = SoftTest;

TEST_F(SoftFragmentTest, AFragmentThatFailsTheAlphaTestChangesNothing) {
  OpenSoft();
  for (GLenum test : {GL_ALPHA_TEST, GL_DEPTH_TEST, GL_STENCIL_TEST}) glEnable(test);
  glAlphaFunc(GL_GREATER, 0.5f);
  glStencilFunc(GL_ALWAYS, 1, 0xFF);
  glStencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);
  // The failing pass has to come first, because nothing is cleared in between and it expects the
  // initial 0, 0 and 1. Its alpha of 0x40 is about 0.25, below the limit of 0.5. The alpha test
  // precedes the stencil test, so not even GL_REPLACE for a failure may write the stencil.
  for (bool passes : {false, true}) {
    SetArgb(passes ? 0xFFFF0000 : 0x40FF0000);
    DrawOverProbes();
    for (int at : kProbes) {
      EXPECT_EQ(ArgbAt(at, at), passes ? 0xFFFF0000 : 0) << at;
      EXPECT_EQ(StencilAt(at, at), passes ? 1 : 0) << at;
      EXPECT_NEAR(DepthAt(at, at), passes ? 0.5 : 1, 1e-6) << at;
    }
  }
}

TEST_F(SoftFragmentTest, WithoutADrawBufferTheTestsStillUpdateStencil) {
  OpenSoft();
  glEnable(GL_STENCIL_TEST);
  glStencilFunc(GL_ALWAYS, 7, 0xFF);
  glStencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);
  // No colour is written, yet the fragments still run through the tests, so the stencil becomes 7
  // and the back buffer stays black.
  glDrawBuffer(GL_NONE);
  SetColor(kRed);
  DrawOverProbes();
  for (int at : kProbes) {
    EXPECT_EQ(StencilAt(at, at), 7) << at;
    EXPECT_EQ(ReadBack().At(at, at), kBlack) << at;
  }

  // Choosing the back buffer again must bring colour writes back, for clears too.
  glDrawBuffer(GL_BACK);
  ClearTo(kBlue);
  EXPECT_EQ(ReadBack().Count(kBlue), kSize * kSize);
}

TEST_F(SoftFragmentTest, DepthFunctionsKeepTheRightFragments) {
  const struct {
    GLenum func;
    // Whether a fragment in front of, level with or behind the stored depth passes.
    bool nearer, equal, farther;
  } kCases[] = {{GL_NEVER, 0, 0, 0},   {GL_LESS, 1, 0, 0},     {GL_EQUAL, 0, 1, 0},  {GL_LEQUAL, 1, 1, 0},
                {GL_GREATER, 0, 0, 1}, {GL_NOTEQUAL, 1, 0, 1}, {GL_GEQUAL, 0, 1, 1}, {GL_ALWAYS, 1, 1, 1}};
  for (int depthBits : {16, 24}) {
    OpenSoft({.format = {.depthBits = depthBits, .stencil = false}});
    glEnable(GL_DEPTH_TEST);
    for (const auto& [func, nearer, equal, farther] : kCases) {
      for (const auto& [z, passes] : {std::pair{0.5f, nearer}, {0, equal}, {-0.5f, farther}}) {
        for (bool write : {false, true}) {
          // GL_ALWAYS with depth writes on puts red at depth 0.5 whatever the previous case left
          // behind.
          glDepthFunc(GL_ALWAYS);
          glDepthMask(GL_TRUE);
          SetColor(kRed);
          DrawOverProbes();
          glDepthFunc(func);
          glDepthMask(write);
          SetColor(kGreen);
          DrawOverProbes(z);
          for (int at : kProbes) {
            SCOPED_TRACE(testing::Message() << depthBits << " bits, " << func << ", z " << z << ", probe " << at);
            EXPECT_EQ(ArgbAt(at, at) & kWhite, passes ? kGreen : kRed);
            // Depth is (1 - z) / 2, so z of 0.5 gives 0.25 and -0.5 gives 0.75. The old 0.5 must
            // remain if the fragment fails or writes are off. The tolerance leaves room for the
            // steps of a 16-bit buffer, about 0.000015.
            EXPECT_NEAR(DepthAt(at, at), passes && write ? (1 - z) / 2 : 0.5, 1e-4);
          }
        }
      }
    }
  }
}

TEST_F(SoftFragmentTest, PolygonOffsetStopsAtTheEndsOfTheDepthRange) {
  OpenSoft();
  glClearStencil(0x50);
  glClear(GL_STENCIL_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_POLYGON_OFFSET_FILL);
  const struct {
    uint32_t color;
    float z, units;
    uint32_t expected;
  } kDraws[] = {{kRed, 0, 0, kRed},
                {kGreen, 0, 4, kRed},
                {kGreen, -0.999f, 1000, kRed},
                {kGreen, 0, -4, kGreen},
                {kBlue, 0.999f, -1000, kBlue}};
  for (const auto& [color, z, units, expected] : kDraws) {
    SetColor(color);
    glPolygonOffset(0, units);
    FillWindow(z);
    EXPECT_EQ(ReadBack().Count(expected), kSize * kSize) << z << ' ' << units;
  }
  // The last draw starts at depth 0.0005 and must stop at exactly 0. The stencil shows that no
  // overflow of the depth spilled into it.
  EXPECT_EQ(DepthAt(5, 5), 0);
  EXPECT_EQ(StencilAt(5, 5), 0x50);
}

TEST_F(SoftFragmentTest, StencilOperationsHonourTheirLimitsAndTheWriteMask) {
  const struct {
    GLenum op;
    // The write mask picks the bits that the result may change. GL_REPLACE takes the low half of
    // 0xAB and keeps the high half of 0x50, giving 0x5B. GL_INVERT turns 0x0F into 0xF0, of which
    // mask 0x3C admits 0x30, and the untouched 0x03 makes it 0x33.
    int before, writeMask, after;
  } kCases[] = {{GL_KEEP, 7, 0xFF, 7},           {GL_ZERO, 7, 0xFF, 0},         {GL_REPLACE, 0x50, 0x0F, 0x5B},
                {GL_INCR, 7, 0xFF, 8},           {GL_INCR, 255, 0xFF, 255},     {GL_DECR, 7, 0xFF, 6},
                {GL_DECR, 0, 0xFF, 0},           {GL_INVERT, 0x0F, 0x3C, 0x33}, {GL_INCR_WRAP_EXT, 255, 0xFF, 0},
                {GL_DECR_WRAP_EXT, 0, 0xFF, 255}};
  OpenSoft();
  glEnable(GL_STENCIL_TEST);
  glStencilFunc(GL_ALWAYS, 0xAB, 0xFF);
  for (const auto& [op, before, writeMask, after] : kCases) {
    // The clear obeys the write mask, so the mask of the previous case has to go first.
    glStencilMask(0xFF);
    glClearStencil(before);
    glClear(GL_STENCIL_BUFFER_BIT);
    glStencilMask(writeMask);
    glStencilOp(GL_KEEP, GL_KEEP, op);
    DrawOverProbes();
    for (int at : kProbes) EXPECT_EQ(StencilAt(at, at), after) << op << " on " << before << ", probe " << at;
  }
}

TEST_F(SoftFragmentTest, EachOutcomeOfTheTestsHasItsOwnStencilOperation) {
  const struct {
    int reference;
    GLenum depthFunc, drawBuffer;
    int stencil;
    uint32_t color;
  } kCases[] = {{5, GL_ALWAYS, GL_BACK, 0, kBlack},
                {0x14, GL_NEVER, GL_BACK, 0x24, kBlack},
                {0x14, GL_ALWAYS, GL_BACK, 0x26, kWhite},
                {0x14, GL_ALWAYS, GL_NONE, 0x26, kBlack}};
  for (const auto& [reference, depthFunc, drawBuffer, stencil, color] : kCases) {
    OpenSoft();
    glClearStencil(0x25);
    glClear(GL_STENCIL_BUFFER_BIT);
    glEnable(GL_STENCIL_TEST);
    glEnable(GL_DEPTH_TEST);
    glStencilFunc(GL_LESS, reference, 0x0F);
    glStencilOp(GL_ZERO, GL_DECR, GL_INCR);
    glDepthFunc(depthFunc);
    glDrawBuffer(drawBuffer);
    DrawOverProbes();
    for (int at : kProbes) {
      EXPECT_EQ(StencilAt(at, at), stencil) << at;
      EXPECT_EQ(ArgbAt(at, at) & kWhite, color) << stencil << ' ' << at;
    }
  }
}

// The source is (0.2, 0.4, 0.8) with alpha 0.6, and the destination (1, 0.6, 0.2) with alpha 0.8.
TEST_F(SoftFragmentTest, BlendFactorsWeighSourceAndDestination) {
  const struct {
    GLenum source, destination;
    // For the first case red is 0.2 * 0.6 + 1 * 0.4 = 0.52, or 133, and alpha is 0.6 * 0.6 + 0.8 *
    // 0.4 = 0.68, or 173. GL_SRC_ALPHA_SATURATE weighs colour by min(0.6, 1 - 0.8) = 0.2 but alpha
    // by 1, so red is 10 and alpha stays 153.
    uint32_t expected;
  } kCases[] = {
      {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, 173u << 24 | Rgb(133, 122, 143)},
      {GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA, 184u << 24 | Rgb(173, 133, 112)},
      {GL_SRC_ALPHA, GL_ZERO, 92u << 24 | Rgb(31, 61, 122)},
      {GL_SRC_ALPHA, GL_ONE, 255u << 24 | Rgb(255, 214, 173)},
      {GL_DST_COLOR, GL_ZERO, 122u << 24 | Rgb(51, 61, 41)},
      {GL_ONE_MINUS_DST_COLOR, GL_SRC_COLOR, 153u << 24 | Rgb(51, 102, 204)},
      {GL_ZERO, GL_ONE_MINUS_SRC_COLOR, 82u << 24 | Rgb(204, 92, 10)},
      {GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA, 163u << 24 | Rgb(92, 112, 173)},
      {GL_ONE_MINUS_DST_ALPHA, GL_DST_ALPHA, 194u << 24 | Rgb(214, 143, 82)},
      {GL_SRC_ALPHA_SATURATE, GL_ZERO, 153u << 24 | Rgb(10, 20, 41)},
  };
  OpenSoft();
  glEnable(GL_BLEND);
  SetArgb(0x993366CC);
  for (const auto& [source, destination, expected] : kCases) {
    // Blending overwrites the destination, so each case needs it restored.
    ClearToArgb(0xCCFF9933);
    glBlendFunc(source, destination);
    DrawOverProbes();
    for (int at : kProbes) EXPECT_EQ(ArgbAt(at, at), expected) << source << ' ' << destination << ", probe " << at;
  }
}

TEST_F(SoftFragmentTest, LogicOperationsWorkOnTheUnmaskedChannels) {
  const struct {
    GLenum op;
    // Every pairing of a source and a destination bit occurs in these two values, so each
    // operation has a result of its own. GL_AND_REVERSE, for one, is 0xCC & ~0xAA = 0x44.
    uint32_t result;  // of the source 0xCC and the destination 0xAA
  } kCases[] = {{GL_CLEAR, 0x00},        {GL_AND, 0x88},   {GL_AND_REVERSE, 0x44},   {GL_COPY, 0xCC},
                {GL_AND_INVERTED, 0x22}, {GL_NOOP, 0xAA},  {GL_XOR, 0x66},           {GL_OR, 0xEE},
                {GL_NOR, 0x11},          {GL_EQUIV, 0x99}, {GL_INVERT, 0x55},        {GL_OR_REVERSE, 0xDD},
                {GL_NAND, 0x77},         {GL_SET, 0xFF},   {GL_COPY_INVERTED, 0x33}, {GL_OR_INVERTED, 0xBB}};
  OpenSoft();
  glEnable(GL_COLOR_LOGIC_OP);
  SetArgb(0xCCCCCCCC);
  for (const auto& [op, result] : kCases) {
    // The clear obeys the colour mask, so green must be writable again here. With green masked
    // afterwards, it has to keep 0xAA whatever the operation.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    ClearToArgb(0xAAAAAAAA);
    glColorMask(GL_TRUE, GL_FALSE, GL_TRUE, GL_TRUE);
    glLogicOp(op);
    DrawOverProbes();
    for (int at : kProbes) EXPECT_EQ(ArgbAt(at, at), result << 24 | Rgb(result, 0xAA, result)) << op << ' ' << at;
  }
}

// Red 128 is 15.56 of 31, so 9 of the 16 thresholds round it up.
TEST_F(SoftFragmentTest, EveryStoreDithersAlike) {
  const struct {
    const char* name;
    void (*draw)();
  } kStores[] = {
      {"masked span", [] { FillWindow(); }},
      {"plain span",
       [] {
         glDisable(GL_POLYGON_STIPPLE);
         FillWindow();
       }},
      {"lines",
       [] {
         for (int y = 0; y < 4; ++y) Line(0.5f, y + 0.5f, 8.5f, y + 0.5f);
       }},
      {"point",
       [] {
         glPointSize(9);
         // A square of 9 pixels around pixel 2 spans -2 to 6 and so covers the whole block that is
         // compared.
         Point(2.5f, 2.5f);
       }},
      {"masked clear",
       [] {
         glColorMask(GL_TRUE, GL_FALSE, GL_TRUE, GL_TRUE);
         ClearTo(Rgb(128, 0, 0));
       }},
  };
  for (const auto& [name, draw] : kStores) {
    for (bool dither : {true, false}) {
      OpenSoft({.bits = 16});
      if (dither) glEnable(GL_DITHER);
      SetColor(Rgb(128, 0, 0));
      draw();
      // The 16 thresholds repeat every 4 by 4 pixels, so one block holds each of them once. Red
      // sits in the top five bits: 9 pixels round up to 16 and 7 down to 15. Without dithering,
      // 15.56 rounds to 16 everywhere.
      const sim::Image block = Present().Crop({0, 0, 4, 4});
      EXPECT_EQ(std::ranges::count(block.pixels, 16u << 11), dither ? 9 : 16) << name;
      EXPECT_EQ(std::ranges::count(block.pixels, 15u << 11), dither ? 7 : 0) << name;
    }
  }
}

// Fog acts on the sum of the primary and the secondary colour, so a full fog hides a specular highlight too.
TEST_F(SoftFragmentTest, FogCoversTheSeparateSpecularColour) {
  for (Path path : {Path::kChip, Path::kSoftware}) {
    SCOPED_TRACE(path == Path::kChip ? "chip" : "software");
    Open({.path = path});
    ClearTo(kBlack);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    // The highlight is kept apart from the primary colour here. Added after the fog instead of
    // before it, it would brighten the blue and break the count.
    glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL_EXT, GL_SEPARATE_SPECULAR_COLOR_EXT);
    const GLfloat white[] = {1, 1, 1, 1};
    glMaterialfv(GL_FRONT, GL_SPECULAR, white);
    glNormal3f(0, 0, 1);
    glEnable(GL_FOG);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogf(GL_FOG_START, 0.5f);
    glFogf(GL_FOG_END, 0.5f);
    const GLfloat blue[] = {0, 0, 1, 1};
    glFogfv(GL_FOG_COLOR, blue);

    Quad(4, 4, 24, 56);
    Line(40.5f, 4, 40.5f, 60);
    const sim::Image picture = ReadBack();
    // The quad gives 24 * 56 = 1344 pixels and the line one for each of its 56 rows. The count of
    // black ones shows that nothing else was touched.
    EXPECT_EQ(picture.Count(kBlue), 24 * 56 + 56);
    EXPECT_EQ(picture.Count(kBlack), kSize * kSize - 24 * 56 - 56);
  }
}

}  // namespace
