// Formats, types and store modes of glDrawPixels and glReadPixels.
#include <cmath>
#include <numeric>

#include "tests/soft/pixel_fixture.h"

namespace {

using PixelFormatTest = PixelTest;

// One pixel in client memory and what it should become. The drawing table gives the colour that
// the window must show; the reading table leaves it out and uses the bytes as the expected output.
// A packed pixel counts as one element, since elementBytes is the unit that byte swapping
// reverses.
struct ImageCase {
  GLenum format;
  GLenum type;
  int elementBytes;
  Bytes pixel;
  Rgba color{};
};

// Reverses the bytes within each element of its own copy. The length must be a multiple of
// elementBytes, or the iterator steps past the end. One-byte elements come back unchanged.
Bytes Swapped(Bytes bytes, int elementBytes) {
  for (auto element = bytes.begin(); element != bytes.end(); element += elementBytes)
    std::reverse(element, element + elementBytes);
  return bytes;
}

TEST_F(PixelFormatTest, AWholeWindowReadsBackAndShowsUpright) {
  OpenSmall();
  DrawPattern();
  EXPECT_EQ(ReadAll(), Pattern());
  EXPECT_TRUE(ImageIs(Present(), [](int x, int y) { return Rgb(16 * x, 16 * y, x + 16 * y); }));

  std::vector<float> floats;
  for (uint8_t byte : Pattern()) floats.push_back(byte / 255.0f);
  Clear();
  glDrawPixels(kSize, kSize, GL_RGBA, GL_FLOAT, floats.data());
  EXPECT_EQ(ReadAll(), Pattern());
}

TEST_F(PixelFormatTest, EveryFormatAndTypeDrawsFromAnyAddressInEitherByteOrder) {
  // Elements count as fractions of their largest value: the signed byte 32 is 32/127, or 64.25 of
  // 255, and shows as 64. Negative values and the NaN give 0. Packed fields run from the top bit:
  // 0xF841 splits into 31, 1, 0 and 1, which as BGRA is blue 255, green 8, red 0 and alpha 255.
  const ImageCase cases[] = {
      {GL_RED, GL_UNSIGNED_BYTE, 1, {10}, {10, 0, 0, 255}},
      {GL_GREEN, GL_UNSIGNED_BYTE, 1, {10}, {0, 10, 0, 255}},
      {GL_BLUE, GL_UNSIGNED_BYTE, 1, {10}, {0, 0, 10, 255}},
      {GL_ALPHA, GL_UNSIGNED_BYTE, 1, {10}, {0, 0, 0, 10}},
      {GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, 1, {10, 20}, {10, 10, 10, 20}},
      {GL_RGB, GL_UNSIGNED_BYTE, 1, {10, 20, 30}, {10, 20, 30, 255}},
      {GL_BGR_EXT, GL_UNSIGNED_BYTE, 1, {10, 20, 30}, {30, 20, 10, 255}},
      {GL_BGRA_EXT, GL_UNSIGNED_BYTE, 1, {10, 20, 30, 40}, {30, 20, 10, 40}},
      {GL_ABGR_EXT, GL_UNSIGNED_BYTE, 1, {10, 20, 30, 40}, {40, 30, 20, 10}},
      {GL_RGB, GL_BYTE, 1, BytesOf<int8_t>({127, -1, 32}), {255, 0, 64, 255}},
      {GL_LUMINANCE, GL_UNSIGNED_SHORT, 2, BytesOf<uint16_t>({0x00FF}), {1, 1, 1, 255}},
      {GL_RGB, GL_SHORT, 2, BytesOf<int16_t>({32767, -1, 8192}), {255, 0, 64, 255}},
      {GL_RGB, GL_UNSIGNED_INT, 4, BytesOf<uint32_t>({0xFFFFFFFF, 0xFF, 0x40000000}), {255, 0, 64, 255}},
      {GL_RGB, GL_INT, 4, BytesOf<int32_t>({INT32_MAX, -1, 0x20000000}), {255, 0, 64, 255}},
      {GL_RGBA, GL_FLOAT, 4, BytesOf<float>({1.5f, -0.5f, 0.2f, NAN}), {255, 0, 51, 0}},
      {GL_RGB, GL_UNSIGNED_BYTE_3_3_2_EXT, 1, {0b111'001'10}, {255, 36, 170, 255}},
      {GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4_EXT, 2, BytesOf<uint16_t>({0xF84C}), {255, 136, 68, 204}},
      {GL_BGRA_EXT, GL_UNSIGNED_SHORT_5_5_5_1_EXT, 2, BytesOf<uint16_t>({0xF841}), {0, 8, 255, 255}},
      {GL_ABGR_EXT, GL_UNSIGNED_INT_8_8_8_8_EXT, 4, BytesOf<uint32_t>({0x01020304}), {4, 3, 2, 1}},
      {GL_RGBA, GL_UNSIGNED_INT_10_10_10_2_EXT, 4, BytesOf<uint32_t>({0xFFD00001}), {255, 64, 0, 85}},
  };
  OpenSmall();
  for (const auto& [format, type, elementBytes, pixel, color] : cases) {
    for (int variant = 0; variant < 8; ++variant) {
      const bool odd = variant & 1, swap = variant & 2, shrink = variant & 4;
      // Shrunk, the second of two pixels is the one that shows.
      Bytes image(odd + (shrink ? pixel.size() : 0));
      for (uint8_t byte : swap ? Swapped(pixel, elementBytes) : pixel) image.push_back(byte);
      image.shrink_to_fit();
      Clear();
      glPixelStorei(GL_UNPACK_SWAP_BYTES, swap);
      // At half zoom two pixels share one window pixel, whose centre at 0.5 lies at 1.0 in the
      // image, where the second pixel begins.
      glPixelZoom(shrink ? 0.5f : 1, 1);
      glDrawPixels(1 + shrink, 1, format, type, image.data() + odd);
      EXPECT_EQ(ReadAt(0, 0), color) << std::hex << format << " " << type << " variant " << variant;
    }
  }
}

TEST_F(PixelFormatTest, EveryFormatAndTypeReadsToAnyAddressInEitherByteOrder) {
  // The window pixel is 255, 136, 0, 204. The values also pin down the rounding: 136 is 3.7 of 7
  // and goes out as 4 in 3_3_2, but it is 16.5 of 31 and 545.6 of 1023 and goes out as 16 and 545
  // in the wider fields.
  const ImageCase cases[] = {
      {GL_RED, GL_UNSIGNED_BYTE, 1, {255}},
      {GL_GREEN, GL_UNSIGNED_BYTE, 1, {136}},
      {GL_BLUE, GL_UNSIGNED_BYTE, 1, {0}},
      {GL_ALPHA, GL_UNSIGNED_BYTE, 1, {204}},
      {GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, 1, {255, 204}},
      {GL_RGB, GL_UNSIGNED_BYTE, 1, {255, 136, 0}},
      {GL_BGR_EXT, GL_UNSIGNED_BYTE, 1, {0, 136, 255}},
      {GL_BGRA_EXT, GL_UNSIGNED_BYTE, 1, {0, 136, 255, 204}},
      {GL_ABGR_EXT, GL_UNSIGNED_BYTE, 1, {204, 0, 136, 255}},
      {GL_BGR_EXT, GL_BYTE, 1, {0, 68, 127}},
      {GL_ABGR_EXT, GL_UNSIGNED_SHORT, 2, BytesOf<uint16_t>({0xCCCC, 0, 0x8888, 0xFFFF})},
      {GL_RED, GL_SHORT, 2, BytesOf<int16_t>({32767})},
      {GL_RED, GL_UNSIGNED_INT, 4, BytesOf<uint32_t>({0xFFFFF700})},
      {GL_RED, GL_INT, 4, BytesOf<int32_t>({0x7FFFFB80})},
      {GL_LUMINANCE, GL_FLOAT, 4, BytesOf<float>({1})},
      {GL_RGB, GL_UNSIGNED_BYTE_3_3_2_EXT, 1, {0b111'100'00}},
      {GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4_EXT, 2, BytesOf<uint16_t>({0xF80C})},
      {GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1_EXT, 2, BytesOf<uint16_t>({31 << 11 | 16 << 6})},
      {GL_BGRA_EXT, GL_UNSIGNED_INT_8_8_8_8_EXT, 4, BytesOf<uint32_t>({0x0088FFCC})},
      {GL_RGBA, GL_UNSIGNED_INT_10_10_10_2_EXT, 4, BytesOf<uint32_t>({1023u << 22 | 545 << 12 | 2})},
  };
  OpenSmall();
  DrawOne(GL_RGBA, GL_UNSIGNED_BYTE, {255, 136, 0, 204});
  for (const auto& [format, type, elementBytes, pixel, color] : cases) {
    for (int variant = 0; variant < 4; ++variant) {
      const bool odd = variant & 1, swap = variant & 2;
      // Both buffers start out alike and are compared whole, so a write before or after the pixel
      // shows up too. The largest pixel, four shorts, takes 8 of the 24 bytes and ends at 9 with
      // the odd offset.
      Bytes expected(24, kUntouched), image = expected;
      std::ranges::copy(swap ? Swapped(pixel, elementBytes) : pixel, expected.begin() + odd);
      glPixelStorei(GL_PACK_SWAP_BYTES, swap);
      glReadPixels(0, 0, 1, 1, format, type, image.data() + odd);
      EXPECT_EQ(image, expected) << std::hex << format << " " << type << " variant " << variant;
    }
  }

  // Luminance is read as the sum 10 + 20 + 30, which stays below the clamp that 255 + 136 runs
  // into in the table.
  DrawOne(GL_RGB, GL_UNSIGNED_BYTE, {10, 20, 30});
  EXPECT_EQ(Read<uint8_t>(1, 1, GL_LUMINANCE, GL_UNSIGNED_BYTE), Bytes{60});
}

TEST_F(PixelFormatTest, StoreModesPlaceTheRows) {
  OpenSmall();
  Bytes source(41);
  std::iota(source.begin(), source.end(), 0);
  // Five RGB pixels take 15 bytes, which the alignment pads to 16. Skipping one row and one pixel
  // starts the image at byte 16 + 3 = 19, and its second row at 35. The last byte used is number
  // 40, the end of the source.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 5);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 1);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 1);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glDrawPixels(2, 2, GL_RGB, GL_UNSIGNED_BYTE, source.data());

  constexpr uint8_t kNo = kUntouched;
  Bytes image(16, kNo);
  glPixelStorei(GL_PACK_ALIGNMENT, 8);
  glReadPixels(0, 0, 2, 2, GL_BGR_EXT, GL_UNSIGNED_BYTE, image.data());
  EXPECT_EQ(image, (Bytes{21, 20, 19, 24, 23, 22, kNo, kNo, 37, 36, 35, 40, 39, 38, kNo, kNo}));

  image.assign(12, kNo);
  glPixelStorei(GL_PACK_ALIGNMENT, 2);
  // Three red bytes padded to an even length put rows 4 bytes apart. With a row and a pixel
  // skipped, the values land at 5 and 6, then at 9 and 10.
  glPixelStorei(GL_PACK_ROW_LENGTH, 3);
  glPixelStorei(GL_PACK_SKIP_PIXELS, 1);
  glPixelStorei(GL_PACK_SKIP_ROWS, 1);
  glReadPixels(0, 0, 2, 2, GL_RED, GL_UNSIGNED_BYTE, image.data());
  EXPECT_EQ(image, (Bytes{kNo, kNo, kNo, kNo, kNo, 19, 22, kNo, kNo, 35, 38, kNo}));
}

TEST_F(PixelFormatTest, ReadingPastTheWindowLeavesThoseClientPixelsAlone) {
  OpenSmall();
  DrawPattern();
  for (auto [left, bottom] : {std::pair{-2, -2}, {14, 13}, {-4, 0}, {0, 16}, {INT32_MAX, INT32_MIN}}) {
    Bytes expected(16, kUntouched), image = expected;
    for (int i = 0; i < 16; ++i) {
      // The sums are made in 64 bits because the last corner, INT32_MAX and INT32_MIN, would
      // overflow an int. None of its pixels lie in the window, so that buffer must stay untouched.
      const int64_t x = int64_t{left} + i % 4, y = int64_t{bottom} + i / 4;
      if (x >= 0 && x < kSize && y >= 0 && y < kSize) expected[i] = PatternAt(x, y)[2];
    }
    glReadPixels(left, bottom, 4, 4, GL_BLUE, GL_UNSIGNED_BYTE, image.data());
    EXPECT_EQ(image, expected) << left << ", " << bottom;
  }
}

TEST_F(PixelFormatTest, StencilImagesHonourTheWriteMaskAndPackIntoBits) {
  OpenSmall();
  // Only the low four bits pass the mask, so each first element has to end in B: 0x1AB, -5 with
  // its low byte 0xFB, and 267.9 cut down to 267, or 0x10B. Rounding to 268 would give C.
  const std::pair<GLenum, Bytes> images[] = {{GL_UNSIGNED_BYTE, {0xAB, 0x02}},
                                             {GL_UNSIGNED_SHORT, BytesOf<uint16_t>({0x1AB, 2})},
                                             {GL_INT, BytesOf<int32_t>({-5, 2})},
                                             {GL_FLOAT, BytesOf<float>({267.9f, 2})}};
  glClearStencil(0x50);
  for (const auto& [type, image] : images) {
    glStencilMask(0xFF);
    Clear();
    glStencilMask(0x0F);
    glDrawPixels(2, 1, GL_STENCIL_INDEX, type, image.data());
    EXPECT_EQ(Read<uint8_t>(3, 1, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE), (Bytes{0x5B, 0x52, 0x50})) << type;
  }
  EXPECT_EQ(ReadAt(0, 0), Rgba{});

  // Ten bits from the fourth of one byte, least significant first, go out the other way round.
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 3);
  glPixelStorei(GL_UNPACK_LSB_FIRST, GL_TRUE);
  glDrawPixels(10, 1, GL_STENCIL_INDEX, GL_BITMAP, Bytes{0b01011'000, 0b111'00110}.data());
  // The ten bits are 1101001100. The mask still protects the high half, so the stencil holds 0x51
  // or 0x50, and only the lowest bit tells them apart. The ones around the target, three on each
  // side, must survive the packing.
  Bytes bits{0xFF, 0xFF};
  glPixelStorei(GL_PACK_SKIP_PIXELS, 3);
  glReadPixels(0, 0, 10, 1, GL_STENCIL_INDEX, GL_BITMAP, bits.data());
  EXPECT_EQ(bits, (Bytes{0b111'11010, 0b01100'111}));
}

TEST_F(PixelFormatTest, DepthImagesMakeFragmentsInTheRasterColour) {
  // Depths come back in the top bits of the unsigned int with zeros below: 16 bits give 0xFFFF0000
  // and 24 give 0xFFFFFF00. Read as a float, the same largest depth must still be exactly 1.
  for (auto [depthBits, largest] : {std::pair{16, 0xFFFF0000}, {24, 0xFFFFFF00}}) {
    OpenSmall(depthBits == 16 ? 16 : 32, {.depthBits = depthBits, .stencil = depthBits == 24});
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);
    // The raster position takes over the current colour when it is set, so the colour has to come
    // first.
    SetColor(kGreen);
    MoveTo(0, 0);
    glDrawPixels(2, 1, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, BytesOf<uint32_t>({0xFFFFFFFF, 0x12340000}).data());
    EXPECT_EQ(Read<uint32_t>(2, 1, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT), (std::vector{largest, 0x12340000u}));
    EXPECT_EQ(Read<float>(1, 1, GL_DEPTH_COMPONENT, GL_FLOAT)[0], 1);
    EXPECT_EQ(ReadAt(1, 0), (Rgba{0, 255, 0, 255}));

    glPixelStorei(GL_PACK_SWAP_BYTES, GL_TRUE);
    Bytes swapped(5);
    glReadPixels(1, 0, 1, 1, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, swapped.data() + 1);
    EXPECT_EQ(swapped, (Bytes{0, 0x12, 0x34, 0, 0}));
    glPixelStorei(GL_PACK_SWAP_BYTES, GL_FALSE);

    // A colour image lies at the depth of the raster position, here 0.5.
    glDrawPixels(2, 1, GL_DEPTH_COMPONENT, GL_FLOAT, BytesOf<float>({0.25f, 0.75f}).data());
    glDepthFunc(GL_LESS);
    // At 0.5 the image fails against 0.25 and passes against 0.75, so only the second pixel turns
    // red and takes the new depth. The tolerance of 2e-5 below covers one step of a 16-bit buffer,
    // about 1.5e-5.
    glDrawPixels(2, 1, GL_RED, GL_UNSIGNED_BYTE, Bytes{255, 255}.data());
    EXPECT_EQ(Read<uint8_t>(2, 1, GL_RED, GL_UNSIGNED_BYTE), (Bytes{0, 255}));
    const auto depths = Read<float>(2, 1, GL_DEPTH_COMPONENT, GL_FLOAT);
    EXPECT_NEAR(depths[0], 0.25, 2e-5);
    EXPECT_NEAR(depths[1], 0.5, 2e-5);
  }
}

}  // namespace
