// The fragment operations on the chip, and the states that go to software instead.
#include <algorithm>
#include <cmath>

#include "tests/hw/chip_test.h"

namespace {

using ChipFragmentTest = ChipTest;

// Whether a function passes an incoming value that is less than, equal to and greater than the one it meets.
constexpr struct {
  GLenum func;
  // Indexed by the i that the draw functions below get: 0 for less, 1 for equal, 2 for greater.
  std::array<bool, 3> passes;
} kComparisons[] = {{GL_NEVER, {false, false, false}},  {GL_LESS, {true, false, false}},
                    {GL_EQUAL, {false, true, false}},   {GL_LEQUAL, {true, true, false}},
                    {GL_GREATER, {false, false, true}}, {GL_NOTEQUAL, {true, false, true}},
                    {GL_GEQUAL, {false, true, true}},   {GL_ALWAYS, {true, true, true}}};

sim::Rect Pixel(int x) { return {x, 0, 1, 1}; }

TEST_F(ChipFragmentTest, DepthAlphaAndStencilFunctionsKeepTheRightFragments) {
  const struct {
    const char* name;
    Scene scene;
    void (*draw)(GLenum func, int i);
  } tests[] = {
      {"depth",
       {},
       [](GLenum func, int i) {
         glEnable(GL_DEPTH_TEST);
         glDepthFunc(GL_ALWAYS), SetColor(kBlack), DrawQuad(Pixel(i), 0.3f);
         // A greater z is nearer and so has the smaller depth, which is why 1 - i counts down
         // while the incoming depth goes from less to greater.
         glDepthFunc(func), SetColor(kWhite), DrawQuad(Pixel(i), 0.3f + 0.001f * (1 - i));
       }},
      {"16-bit depth, written by software",
       {.bits = 16, .format = {.depthBits = 16}},
       [](GLenum func, int i) {
         glEnable(GL_DEPTH_TEST);
         // GL_EQUAL passes here only if software stores exactly the depth that the chip computes
         // for the same z. The neighbours are 0.0005 of the range away, about 33 steps of a 16-bit
         // buffer.
         UsePath(Path::kSoftware), glDepthFunc(GL_ALWAYS), SetColor(kBlack), DrawQuad(Pixel(i), 0.3f);
         UsePath(Path::kChip), glDepthFunc(func), SetColor(kWhite), DrawQuad(Pixel(i), 0.3f + 0.001f * (1 - i));
       }},
      {"alpha",
       {},
       [](GLenum func, int i) {
         glEnable(GL_ALPHA_TEST);
         // The alphas are 126, 127 and 128, and the reference of 0.5 has to meet 127 as its equal.
         glAlphaFunc(func, 0.5f), glColor4ub(255, 255, 255, static_cast<GLubyte>(126 + i)), DrawQuad(Pixel(i));
       }},
      {"stencil",
       {},
       [](GLenum func, int i) {
         glEnable(GL_STENCIL_TEST);
         // Under the mask 0x0F the references are 4, 5 and 6 against a stored 5. The upper halves,
         // 8 and 4, differ, so a comparison that ignored the mask would fail for GL_EQUAL.
         glStencilFunc(func, 0x84 + i, 0x0F), DrawQuad(Pixel(i));
       }},
  };
  for (const auto& [name, scene, draw] : tests) {
    Open(scene);
    glClearStencil(0x45);
    for (const auto& [func, passes] : kComparisons) {
      // Each function starts from cleared buffers, so a white pixel can only come from its own
      // three draws.
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
      for (int i = 0; i < 3; ++i) draw(func, i);
      const sim::Image image = Present();
      for (int i = 0; i < 3; ++i) EXPECT_EQ(image.At(i, 0) == kWhite, passes[i]) << name << ' ' << func << ' ' << i;
    }
  }
}

TEST_F(ChipFragmentTest, DepthIsWrittenOnlyUnderTheTestAndTheMask) {
  OpenCleared();
  // With the depth test off nothing is written, and the pixel keeps the cleared depth of 1.
  DrawQuad(Pixel(0), 0.5f);
  glEnable(GL_DEPTH_TEST);
  DrawQuad(Pixel(1), 0.5f);
  glDepthMask(GL_FALSE);
  DrawQuad(Pixel(2), 0.5f);
  GLfloat depths[3];
  glReadPixels(0, 0, 3, 1, GL_DEPTH_COMPONENT, GL_FLOAT, depths);
  EXPECT_NEAR(depths[0], 1, 1e-6);
  // A z of 0.5 becomes the window depth (1 - 0.5) / 2.
  EXPECT_NEAR(depths[1], 0.25, 1e-6);
  EXPECT_NEAR(depths[2], 1, 1e-6);
}

TEST_F(ChipFragmentTest, WithoutTheirBuffersDepthAndStencilTestsPass) {
  OpenCleared({.format = {.depthBits = 0}});
  // GL_NEVER would reject everything if the test had a buffer to work on, so a full white image
  // shows that both tests are skipped.
  glEnable(GL_DEPTH_TEST), glDepthFunc(GL_NEVER);
  glEnable(GL_STENCIL_TEST), glStencilFunc(GL_NEVER, 0, 0);
  EXPECT_TRUE(UsesChip());
  EXPECT_EQ(Present().Count(kWhite), kAllPixels);
}

TEST_F(ChipFragmentTest, StencilOperationsApplyWhereTheyShould) {
  const struct {
    GLenum operation;
    // Bits outside writeMask must survive. GL_ZERO on 7 under 0xFE leaves 1; GL_INVERT turns 7
    // into 0xF8, of which 0x3C lets 0x38 through, and the old low bits 3 make it 0x3B.
    int before, writeMask, after;
  } cases[] = {{GL_KEEP, 7, 0xFF, 7},           {GL_ZERO, 7, 0xFE, 1},      {GL_REPLACE, 7, 0xFF, 0x50},
               {GL_INCR, 7, 0xFF, 8},           {GL_INCR, 255, 0xFF, 255},  {GL_DECR, 7, 0xFF, 6},
               {GL_DECR, 0, 0xFF, 0},           {GL_INVERT, 7, 0x3C, 0x3B}, {GL_INCR_WRAP_EXT, 255, 0xFF, 0},
               {GL_DECR_WRAP_EXT, 0, 0xFF, 255}};
  Open();
  glEnable(GL_STENCIL_TEST);
  glEnable(GL_DEPTH_TEST);
  for (const auto& [operation, before, writeMask, after] : cases) {
    // glClear obeys the stencil mask, so the mask of the previous case has to go before the buffer
    // is cleared.
    glStencilMask(0xFF);
    glClearStencil(before);
    glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glStencilMask(writeMask);

    // Each of the three slots meets each outcome: the stencil test fails, the depth test fails, both pass.
    for (int slot = 0; slot < 3; ++slot) {
      // Only one slot gets the operation and the others keep the value, so a slot applied to the
      // wrong outcome shows up as a changed pixel.
      glStencilOp(slot == 0 ? operation : GL_KEEP, slot == 1 ? operation : GL_KEEP, slot == 2 ? operation : GL_KEEP);
      for (int outcome = 0; outcome < 3; ++outcome) {
        // The reference 0x50 is also the value that GL_REPLACE writes.
        glStencilFunc(outcome == 0 ? GL_NEVER : GL_ALWAYS, 0x50, 0xFF);
        glDepthFunc(outcome == 1 ? GL_NEVER : GL_ALWAYS);
        DrawQuad(Pixel(3 * slot + outcome));
      }
    }
    // Nine values, rounded up to GL's default pack alignment of four bytes.
    GLubyte values[12];
    glReadPixels(0, 0, 9, 1, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, values);
    // Slot and outcome agree at pixels 0, 4 and 8, the multiples of four below nine; nothing may
    // change elsewhere.
    for (int i = 0; i < 9; ++i) EXPECT_EQ(values[i], i % 4 == 0 ? after : before) << operation << " at " << i;
  }
}

TEST_F(ChipFragmentTest, EveryPairOfBlendFactors) {
  const std::array<double, 4> source{0.8, 0.4, 0.2, 0.6}, destination{0.2, 0.6, 0.4, 0.8};
  for (bool hasAlpha : {true, false}) {
    const auto factor = [&](GLenum name, int c) -> double {
      // A destination without alpha bits counts as opaque, so GL_DST_ALPHA acts as one and its
      // complement as zero.
      const double destinationAlpha = hasAlpha ? destination[3] : 1;
      switch (name) {
        case GL_ZERO: return 0;
        case GL_SRC_COLOR: return source[c];
        case GL_ONE_MINUS_SRC_COLOR: return 1 - source[c];
        case GL_DST_COLOR: return destination[c];
        case GL_ONE_MINUS_DST_COLOR: return 1 - destination[c];
        case GL_SRC_ALPHA: return source[3];
        case GL_ONE_MINUS_SRC_ALPHA: return 1 - source[3];
        case GL_DST_ALPHA: return destinationAlpha;
        case GL_ONE_MINUS_DST_ALPHA: return 1 - destinationAlpha;
        default: return 1;
      }
    };
    // Source factors may name the destination's colour and destination factors the source's, so
    // the two lists differ in their second row.
    const GLenum sources[] = {GL_ZERO,      GL_ONE,
                              GL_DST_COLOR, GL_ONE_MINUS_DST_COLOR,
                              GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA,
                              GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA};
    const GLenum destinations[] = {GL_ZERO,      GL_ONE,
                                   GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR,
                                   GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA,
                                   GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA};

    Open({.width = 8, .height = 8, .format = {.alpha = hasAlpha}});
    // Blending is still off here, so this fills the image with the plain destination colour for
    // the 64 single-pixel draws to blend with.
    glColor4dv(destination.data());
    DrawQuad();
    glColor4dv(source.data());
    glEnable(GL_BLEND);
    for (int i = 0; i < 64; ++i) {
      // The column picks the source factor and the row the destination factor; expected() looks
      // them up in the same way.
      glBlendFunc(sources[i % 8], destinations[i / 8]);
      EXPECT_TRUE(UsesChip([i] { DrawQuad({i % 8, i / 8, 1, 1}); }));
    }
    const auto expected = [&](int x, int y) {
      const auto channel = [&](int c) {
        // At column 4, row 5 the factors are the source alpha and its complement: red is 0.8 * 0.6
        // + 0.2 * 0.4 = 0.56, or 143. One step of difference is allowed below.
        return static_cast<uint32_t>(std::lround(
            255 * std::min(1.0, source[c] * factor(sources[x], c) + destination[c] * factor(destinations[y], c))));
      };
      return Rgb(channel(0), channel(1), channel(2));
    };
    EXPECT_TRUE(ImageIs(Present(), expected, 1)) << hasAlpha;
  }
}

// A 16-bit destination has no alpha, and its colour is read back in 5-6-5.
TEST_F(ChipFragmentTest, SixteenBitBlendingIsThatOfSoftware) {
  constexpr GLenum kFactors[] = {GL_ZERO,      GL_ONE,
                                 GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR,
                                 GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA,
                                 GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA};
  // A source factor cannot be the source's own colour, so the two colour factors are swapped for
  // those of the destination and one list can serve both sides.
  const auto sourceOf = [](GLenum factor) {
    if (factor == GL_SRC_COLOR) return static_cast<GLenum>(GL_DST_COLOR);
    return factor == GL_ONE_MINUS_SRC_COLOR ? static_cast<GLenum>(GL_ONE_MINUS_DST_COLOR) : factor;
  };
  std::vector<sim::Image> images;
  for (Path path : kPaths) {
    Open({.bits = 16, .width = 8, .height = 8, .path = path});
    glColor4d(0.2, 0.6, 0.4, 0.8);
    DrawQuad();
    glColor4d(0.8, 0.4, 0.2, 0.6);
    glEnable(GL_BLEND);
    for (int i = 0; i < 64; ++i) {
      glBlendFunc(sourceOf(kFactors[i % 8]), kFactors[i / 8]);
      // This also makes sure that the two images really come from different paths, without which
      // comparing them would prove nothing.
      EXPECT_EQ(UsesChip([i] { DrawQuad({i % 8, i / 8, 1, 1}); }), path == Path::kChip) << i;
    }
    images.push_back(Present());
  }
  EXPECT_TRUE(SameImage(images[0], images[1]));
}

TEST_F(ChipFragmentTest, SixteenBitColoursAreRoundedOrDitheredAsInSoftware) {
  for (bool dither : {false, true}) {
    std::vector<sim::Image> images;
    for (Path path : kPaths) {
      Open({.bits = 16, .path = path});
      if (dither) glEnable(GL_DITHER);
      SetColor(Rgb(101, 50, 203));  // 12.28, 12.35 and 24.68 steps
      DrawQuad();
      images.push_back(Present());
    }
    // The word to which the three channels round: red 12, green 12, blue 25.
    const auto rounded = std::ranges::count(images[0].pixels, 12u << 11 | 12u << 5 | 25u);
    // Dithering rounds a channel up on a share of the pixels that grows with its fraction. The
    // rounded word is left where blue goes up but red and green do not, about 0.68 - 0.35 of the
    // image, which comes to 5 pixels in 16.
    EXPECT_EQ(rounded, dither ? kAllPixels * 5 / 16 : kAllPixels);
    EXPECT_TRUE(SameImage(images[0], images[1])) << dither;
  }
}

TEST_F(ChipFragmentTest, OnlyStatesWithoutAFormOnTheChipGoToSoftware) {
  const struct {
    const char* name;
    void (*set)();
    bool onChip;
  } cases[] = {
      {"line stipple", [] { glEnable(GL_LINE_STIPPLE); }, false},
      {"polygon stipple", [] { glEnable(GL_POLYGON_STIPPLE); }, false},
      {"logic operation", [] { glEnable(GL_COLOR_LOGIC_OP); }, false},
      {"alpha and stencil tests", [] { glEnable(GL_ALPHA_TEST), glEnable(GL_STENCIL_TEST); }, false},
      {"part of the colour mask", [] { glColorMask(1, 1, 1, 0); }, false},
      {"saturating blend", [] { glEnable(GL_BLEND), glBlendFunc(GL_SRC_ALPHA_SATURATE, GL_ONE); }, false},
      {"both buffers", [] { glDrawBuffer(GL_FRONT_AND_BACK); }, false},
      {"alpha test", [] { glEnable(GL_ALPHA_TEST); }, true},
      {"stencil test", [] { glEnable(GL_STENCIL_TEST); }, true},
      {"no colour writes", [] { glColorMask(0, 0, 0, 0); }, true},
      {"saturating factor without blending", [] { glBlendFunc(GL_SRC_ALPHA_SATURATE, GL_ONE); }, true},
      {"smooth polygons", [] { glEnable(GL_POLYGON_SMOOTH); }, true},
      {"after a raster position", [] { glRasterPos2i(1, 1); }, true},
  };
  // The destination has alpha, so a mask that leaves out alpha alone really covers only a part of
  // the colour.
  Open({.format = {.alpha = true}});
  for (const auto& [name, set, onChip] : cases) {
    // Saving everything, the draw buffer and raster position included, lets each case start from
    // the defaults.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    set();
    EXPECT_EQ(UsesChip(), onChip) << name;
    glPopAttrib();
    // A state that went to software must not keep later drawing there once it is gone.
    EXPECT_TRUE(UsesChip()) << "after " << name;
  }
}

}  // namespace
