// The parts of the pixel paths that no GL command reaches, or reaches only in part.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "core/context.h"
#include "soft/pixel/convert.h"
#include "soft/pixel/copy_order.h"
#include "soft/pixel/fill.h"
#include "soft/pixel/image.h"

namespace qm {
namespace {

// Fills the middle two rows of a zeroed block of four, so that a stray write shows on every side
// that has room. The left edge takes four alignments, and a width of 0 must write nothing.
TEST(PixelUnitTest, FillsTouchTheirRectangleAndNothingElse) {
  constexpr int kStride = 40;
  for (int left = 0; left < 4; ++left) {
    for (int width = 0; left + width <= kStride; ++width) {
      std::vector<uint16_t> shorts(4 * kStride);
      std::vector<uint32_t> words(4 * kStride);
      // The gap between rows is in bytes: a width of 10 leaves 30 pixels, which are 60 bytes here
      // and 120 in the next call.
      SwFillRect16(&shorts[kStride + left], width, 2, 2 * (kStride - width), 0xF81F);
      SwFillRect32(&words[kStride + left], width, 2, 4 * (kStride - width), 0xFFF00001);
      for (int i = 0; i < 4 * kStride; ++i) {
        const bool inside = i >= kStride && i < 3 * kStride && i % kStride >= left && i % kStride < left + width;
        ASSERT_EQ(shorts[i], inside ? 0xF81F : 0) << left << " " << width;
        ASSERT_EQ(words[i], inside ? 0xFFF00001 : 0) << left << " " << width;
      }
    }
  }
}

TEST(PixelUnitTest, ImageSizesNeverWrap) {
  EXPECT_EQ(PixImageSize(10, 3, GL_COLOR_INDEX, GL_BITMAP), 6u);
  EXPECT_EQ(PixImageSize(10, 3, GL_RGB, GL_UNSIGNED_SHORT), 180u);
  EXPECT_EQ(PixImageSize(10, 3, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1_EXT), 60u);
  EXPECT_EQ(PixImageSize(INT32_MAX, 0, GL_RGBA, GL_FLOAT), 0u);
  // At 16 bytes a pixel this is 2^32 bytes, one more than 32 bits can count. The next size is
  // 2^64, which would wrap to 0 in 64 bits.
  EXPECT_EQ(PixImageSize(1 << 14, 1 << 14, GL_RGBA, GL_FLOAT), std::nullopt);
  EXPECT_EQ(PixImageSize(1 << 30, 1 << 30, GL_RGBA, GL_FLOAT), std::nullopt);
}

TEST(PixelUnitTest, InternalTexelTypesConvertBothWays) {
  const auto ctx = std::make_unique<GLContext>();
  ctx->services.malloc = [](size_t bytes) { return std::calloc(bytes, 1); };
  ctx->services.free = std::free;
  const auto convert = [&](GLenum format, GLenum from, const void* in, GLenum to, void* out) {
    PixelSpan span;
    PixInitUnpackSpan(*ctx, span, 1, 1, format, from, in, true);
    span.dst.SetPacked(format, to, static_cast<uint8_t*>(out), 1);
    PixComputeSrcLayout(span);
    PixComputeDstLayout(span);
    ASSERT_TRUE(PixConvertImage(*ctx, span, false));
  };

  using Group = std::array<uint8_t, 4>;
  // Channels are cut to their top bits, not rounded: 200 becomes 200 >> 3 = 25 in five bits and
  // 200 >> 2 = 50 in six, where rounding would give 24 and 49.
  const struct {
    GLenum format, type;
    Group bytes;
    uint16_t texel;
  } cases[] = {
      {GL_RGB, kTypeInternal565, {255, 4, 0}, 0xF820},
      {GL_RGB, kTypeInternal555, {0, 0, 255}, 0x801F},
      {GL_RGBA, kTypeInternal1555, {0, 255, 0, 255}, 0x83E0},
      {GL_RGBA, kTypeInternal4444, {0x11, 0x22, 0x33, 0x44}, 0x4123},
      {GL_LUMINANCE, kTypeInternal565, {200}, 25 << 11 | 50 << 5 | 25},
      {GL_LUMINANCE_ALPHA, kTypeInternal1555, {200, 127}, 25 << 10 | 25 << 5 | 25},
  };
  for (const auto& [format, type, bytes, texel] : cases) {
    uint16_t packed = 0;
    convert(format, GL_UNSIGNED_BYTE, &bytes, type, &packed);
    EXPECT_EQ(packed, texel);
    if (format != GL_RGB && format != GL_RGBA) continue;

    // RGB fills three bytes, so the fourth has to start as the zero that the case holds there.
    Group unpacked{};
    float floats[4];
    convert(format, type, &texel, GL_UNSIGNED_BYTE, &unpacked);
    convert(format, type, &texel, GL_FLOAT, floats);
    convert(format, GL_FLOAT, floats, type, &packed);
    EXPECT_EQ(unpacked, bytes);
    EXPECT_EQ(packed, texel);
  }
}

// Windows store their top row first; this covers the other row order as well.
TEST(PixelUnitTest, ACopyNeverDrawsOverARowThatItHasYetToRead) {
  constexpr int32_t kHeight = 9, kFirstY = 20;
  for (int32_t yStep : {1, -1}) {
    // Steps of 1/8 and 1/4 are exact in binary, so the loops meet the zooms 0, 1 and -1 without
    // rounding.
    for (float zoom = -3; zoom <= 3; zoom += 0.125f) {
      for (float position = 0; position < 40; position += 0.25f) {
        ZoomAxis rows = ZoomAxis::At(position, zoom);
        int32_t height = kHeight;
        int64_t skipped = 0;
        if (!rows.Clip(0, 40, height, skipped)) continue;
        const int64_t firstY = kFirstY + skipped * yStep;

        std::vector<int32_t> sequence;
        CopyOrder order(rows, height, firstY, yStep);
        while (const auto row = order.Next()) sequence.push_back(*row);
        ASSERT_EQ(std::set(sequence.begin(), sequence.end()).size(), static_cast<size_t>(height));
        for (size_t drawn = 0; drawn < sequence.size(); ++drawn) {
          // The row right after the drawn one is exempt, so the order protects only a caller that
          // has already read one row ahead.
          for (size_t unread = drawn + 2; unread < sequence.size(); ++unread) {
            // The source line of the unread row, counted from the first drawn line in the
            // direction of drawing, to compare with the lines that the drawn row covers.
            const int64_t line = (firstY + sequence[unread] * yStep - rows.first) * rows.step;
            ASSERT_FALSE(line >= rows.LinesBefore(sequence[drawn]) && line < rows.LinesBefore(sequence[drawn] + 1))
                << yStep << " " << zoom << " " << position;
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace qm
