// Every format with every type, under random store modes, transfers and zooms, against a model of the pixel paths.
#include <optional>
#include <string_view>

#include "tests/soft/client_image.h"

namespace {

using Channels = std::array<double, 4>;

struct ColorFormat {
  GLenum name;
  // One letter per component in memory order, with 'l' for luminance. The length also decides
  // which packed types fit the format.
  std::string_view components;
};

constexpr std::string_view kChannels = "rgba";
constexpr ColorFormat kColorFormats[] = {
    {GL_RED, "r"},       {GL_GREEN, "g"},       {GL_BLUE, "b"},       {GL_ALPHA, "a"},
    {GL_LUMINANCE, "l"}, {GL_RGB, "rgb"},       {GL_BGR_EXT, "bgr"},  {GL_LUMINANCE_ALPHA, "la"},
    {GL_RGBA, "rgba"},   {GL_BGRA_EXT, "bgra"}, {GL_ABGR_EXT, "abgr"}};

// Runs random images through the library and through a small model of it. ForEachColorImage opens
// a window and calls the check for a format, a type and a transfer. The check applies UseTransfer,
// issues its commands, and calls ResetModes before the window is read back, since reading goes
// through the same pixel state. Transferred, ColorOf and SourceOf are the model: they give the
// expected colour and the image pixel behind a window pixel.
class PixelSweepTest : public PixelTest {
 protected:
  // The size of the images, and where they are drawn. They overhang the window at the larger zooms.
  static constexpr int kWidth = 8, kHeight = 4;
  // The fraction keeps pixel centres off the edges of image pixels. A centre lies a whole number
  // plus 3/16 from this corner, which is no multiple of any zoom in PlaceUnderAnyZoom, so rounding
  // in SourceOf cannot pick the wrong neighbour.
  static constexpr float kLeft = 6.3125f, kBottom = 5.3125f;
  // What an 8-bit step, and the choice between two entries of a colour map, can add to an error.
  static constexpr double kSlack = 1.01 / 255;

  // Calls `check(format, type)` for each pair that the commands accept, on both colour depths.
  template <class Check>
  void ForEachColorImage(Check check) {
    for (int bits : {16, 32}) {
      OpenSmall(bits);
      bufferStep_ = bits == 16 ? 1.0 / 31 : 1.0 / 255;
      std::vector<float> falling;
      for (int i = 0; i < 256; ++i) falling.push_back(1 - i / 255.0f);
      // Entry i holds 1 - i / 255, so a lookup inverts the value and the model needs no table. The
      // loop relies on the four map names having consecutive values.
      for (GLenum map = GL_PIXEL_MAP_R_TO_R; map <= GL_PIXEL_MAP_A_TO_A; ++map) glPixelMapfv(map, 256, falling.data());
      for (const ColorFormat& format : kColorFormats) {
        std::vector<ImageType> types = kPlainTypes;
        for (const ImageType& type : kPackedTypes)
          if (type.fieldBits.size() == format.components.size()) types.push_back(type);
        for (const ImageType& type : types) {
          SCOPED_TRACE(testing::Message() << bits << " bits, " << format.components << " " << std::hex << type.name);
          // The loop runs on the member because UseTransfer and Transferred read it. An ASSERT
          // leaves only the helper it stands in, so HasFailure is what stops further rounds after
          // a mismatch.
          for (transfer_ = 0; transfer_ < 3 && !HasFailure(); ++transfer_) check(format, type);
        }
      }
      EXPECT_GL_ERROR(GL_NO_ERROR);
    }
  }

  // Transfer 0 is none, 1 a scale and a bias, and 2 the colour maps as well.
  void UseTransfer() const {
    if (transfer_ == 0) return;
    glPixelTransferf(GL_RED_SCALE, -0.75f);
    glPixelTransferf(GL_RED_BIAS, 0.625f);
    glPixelTransferf(GL_GREEN_BIAS, 0.25f);
    glPixelTransferf(GL_ALPHA_SCALE, 0.5f);
    glPixelTransferi(GL_MAP_COLOR, transfer_ == 2);
  }

  Channels Transferred(Channels color) const {
    // Scale and bias come before the clamp, and the clamp before the map. A red of 0.5 becomes
    // 0.25, or 0.75 with the maps; a green of 0.9 becomes 1.15, is clamped to 1, and maps to 0.
    if (transfer_ > 0) color = {0.625 - 0.75 * color[0], color[1] + 0.25, color[2], color[3] / 2};
    for (double& value : color) value = transfer_ == 2 ? 1 - std::clamp(value, 0.0, 1.0) : std::clamp(value, 0.0, 1.0);
    return color;
  }

  static void ResetModes() {
    ResetTransfer();
    ClientImage::SetStoreModes();
  }

  static Channels ColorOf(const ClientImage& image, const ColorFormat& format, int x, int y) {
    // Components the format lacks stay 0, or 1 for alpha. Luminance overwrites all four channels,
    // which works for "la" because its alpha comes second.
    Channels color{0, 0, 0, 1};
    for (int i = 0; const char component : format.components) {
      const double value = image.Normalized(x, y, i++);
      if (component == 'l')
        color = {value, value, value, 1};
      else
        color[kChannels.find(component)] = value;
    }
    return color;
  }

  // `rgba` has rows of `stride` pixels, and is what the image was to be filled from.
  void ExpectFilledFrom(const ClientImage& image, const ColorFormat& format, const std::vector<float>& rgba, int stride,
                        bool sumLuminance) const {
    EXPECT_TRUE(image.OnlyPixelsChanged());
    for (int pixel = 0; pixel < kWidth * kHeight; ++pixel) {
      const int x = pixel % kWidth, y = pixel / kWidth;
      const float* source = &rgba[4 * (y * stride + x)];
      const Channels color = Transferred({source[0], source[1], source[2], source[3]});
      // Reading the window adds the three colours for luminance, while reading a texture takes red
      // alone: 0.5, 0.4 and 0.3 give 1 in one case and 0.5 in the other.
      const double luminance = sumLuminance ? std::min(color[0] + color[1] + color[2], 1.0) : color[0];
      for (int i = 0; const char component : format.components) {
        const double expected = component == 'l' ? luminance : color[kChannels.find(component)];
        ASSERT_NEAR(image.Normalized(x, y, i), expected, image.Step(i) + kSlack) << x << ", " << y << " " << component;
        ++i;
      }
    }
  }

  void PlaceUnderAnyZoom() {
    constexpr float kZooms[] = {1, 1, -1, 2, -2.5f, 0.5f, -0.75f};
    // The generator keeps its default seed, so a run repeats the same zooms. SourceOf divides by
    // the values as given, so a new zoom must be one that glPixelZoom stores unchanged.
    zoomX_ = kZooms[random_() % std::size(kZooms)], zoomY_ = kZooms[random_() % std::size(kZooms)];
    glPixelZoom(zoomX_, zoomY_);
    MoveTo(kLeft, kBottom);
  }

  // The column and row of the image that lie over the centre of a window pixel.
  std::optional<std::pair<int, int>> SourceOf(int pixel) const {
    // Flooring matters left of the image: at zoom 1 the centre of column 5 is at -0.8125 and must
    // give -1, outside, where truncation would give 0. With zoom -1 the same centre is at 0.8125,
    // in the first image column.
    const int x = std::floor((pixel % kSize + 0.5 - kLeft) / zoomX_);
    const int y = std::floor((pixel / kSize + 0.5 - kBottom) / zoomY_);
    return x >= 0 && x < kWidth && y >= 0 && y < kHeight ? std::optional(std::pair{x, y}) : std::nullopt;
  }

  static std::vector<float> ReadFloats() { return Read<float>(kSize, kSize, GL_RGBA, GL_FLOAT, 4); }

  // The window shows the transferred `colorAt(x, y)` of the zoomed image, and is as it was `before` elsewhere.
  void ExpectDrawn(const std::vector<float>& before, auto colorAt) const {
    const std::vector<float> after = ReadFloats();
    const int channels = GetInteger(GL_ALPHA_BITS) > 0 ? 4 : 3;
    for (int pixel = 0; pixel < kSize * kSize; ++pixel) {
      const auto source = SourceOf(pixel);
      const Channels color = source ? Transferred(colorAt(source->first, source->second)) : Channels{};
      // Inside the image the buffer's step and the slack are allowed; outside it the tolerance is
      // 0, so pixels must come back exactly as before.
      for (int i = 0; i < channels; ++i)
        ASSERT_NEAR(after[4 * pixel + i], source ? color[i] : before[4 * pixel + i], source ? bufferStep_ + kSlack : 0)
            << "pixel " << pixel << " channel " << i << " zoom " << zoomX_ << ", " << zoomY_;
    }
  }

  std::minstd_rand random_;
  int transfer_ = 0;
  double bufferStep_ = 0;
  float zoomX_ = 1, zoomY_ = 1;
};

TEST_F(PixelSweepTest, ColoursAreDrawnCopiedAndRead) {
  ForEachColorImage([&](const ColorFormat& format, const ImageType& type) {
    DrawPattern();
    const std::vector<float> pattern = ReadFloats();
    ClientImage drawn(random_, kWidth, kHeight, format.components.size(), type);
    UseTransfer();
    PlaceUnderAnyZoom();
    glDrawPixels(kWidth, kHeight, format.name, type.name, drawn.data());
    ResetModes();
    ExpectDrawn(pattern, [&](int x, int y) { return ColorOf(drawn, format, x, y); });

    // Both take a corner of what was just drawn.
    constexpr int kFrom = 4;
    const std::vector<float> window = ReadFloats();
    const std::vector<float> corner(window.begin() + 4 * (kFrom * kSize + kFrom), window.end());
    ClientImage read(random_, kWidth, kHeight, format.components.size(), type);
    UseTransfer();
    PlaceUnderAnyZoom();
    // The read has to go first, because the copy may land on the very pixels it takes. For the
    // same reason the copy is checked against the corner saved above.
    glReadPixels(kFrom, kFrom, kWidth, kHeight, format.name, type.name, read.data());
    glCopyPixels(kFrom, kFrom, kWidth, kHeight, GL_COLOR);
    ResetModes();
    ExpectFilledFrom(read, format, corner, kSize, /*sumLuminance=*/true);
    ExpectDrawn(window, [&](int x, int y) {
      const float* source = &corner[4 * (y * kSize + x)];
      return Channels{source[0], source[1], source[2], source[3]};
    });
  });
}

TEST_F(PixelSweepTest, ColoursAreConvertedToAndFromTexels) {
  ForEachColorImage([&](const ColorFormat& format, const ImageType& type) {
    ClientImage loaded(random_, kWidth, kHeight, format.components.size(), type);
    UseTransfer();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kWidth, kHeight, 0, format.name, type.name, loaded.data());
    // The transfer has acted once, on the way in. With it reset the texels come back as stored,
    // and they serve as the source when the second query applies it again.
    ResetModes();
    std::vector<float> texels(4 * kWidth * kHeight);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_FLOAT, texels.data());
    for (size_t i = 0; i < texels.size(); ++i)
      ASSERT_NEAR(texels[i], Transferred(ColorOf(loaded, format, i / 4 % kWidth, i / 4 / kWidth))[i % 4], kSlack) << i;

    ClientImage read(random_, kWidth, kHeight, format.components.size(), type);
    UseTransfer();
    glGetTexImage(GL_TEXTURE_2D, 0, format.name, type.name, read.data());
    ResetModes();
    ExpectFilledFrom(read, format, texels, kWidth, /*sumLuminance=*/false);
  });
}

TEST_F(PixelSweepTest, DepthsAreDrawnAndRead) {
  for (int bits : {16, 32}) {
    OpenSmall(bits, {.depthBits = bits == 16 ? 16 : 24, .stencil = bits == 32});
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);
    for (size_t round = 0; round < 6 * kPlainTypes.size(); ++round) {
      const ImageType& type = kPlainTypes[round % kPlainTypes.size()];
      const float scale = round % 2 ? 1 : 0.5f;
      SCOPED_TRACE(testing::Message() << bits << " bits, round " << round);
      Clear();
      PlaceUnderAnyZoom();
      // Not reset before the read, so the scale acts twice: at 0.5, a depth of 0.8 is stored as
      // 0.4 and reads back as 0.2, and the cleared depth 1 reads back as 0.5.
      glPixelTransferf(GL_DEPTH_SCALE, scale);
      ClientImage drawn(random_, kWidth, kHeight, 1, type);
      glDrawPixels(kWidth, kHeight, GL_DEPTH_COMPONENT, type.name, drawn.data());
      ClientImage read(random_, kSize, kSize, 1, type);
      glReadPixels(0, 0, kSize, kSize, GL_DEPTH_COMPONENT, type.name, read.data());
      EXPECT_TRUE(read.OnlyPixelsChanged());
      for (int pixel = 0; pixel < kSize * kSize; ++pixel) {
        const auto source = SourceOf(pixel);
        const double stored =
            source ? std::clamp(drawn.Normalized(source->first, source->second) * scale, 0.0, 1.0) : 1;
        ASSERT_NEAR(read.Normalized(pixel % kSize, pixel / kSize), stored * scale, read.Step(0) + 2.0 / 65535) << pixel;
      }
    }
  }
}

// Indices travel as floats, which do not hold the low bits of large ones.
double AsFloat(double index) {
  // The volatile store forces the value down to single precision even where a wider register would
  // hold it: 16777217 becomes 16777216.
  const volatile float single = index;
  return single;
}

TEST_F(PixelSweepTest, IndicesBecomeStencilValuesAndColours) {
  std::vector<ImageType> types = kPlainTypes;
  types.push_back(kBitmapType);
  OpenSmall();
  // Entry i is (i + 3) & 3, and the green entries below are 51 * (i + 1) in bytes; the comparisons
  // at the end use these formulas in place of the maps.
  SetMap(GL_PIXEL_MAP_S_TO_S, {3, 0, 1, 2});
  SetMap(GL_PIXEL_MAP_I_TO_G, {0.2f, 0.4f, 0.6f, 0.8f});
  for (size_t round = 0; round < 6 * types.size(); ++round) {
    const ImageType& type = types[round / 6];
    const int offset = round % 3 > 0, mapped = round % 3 == 2;
    SCOPED_TRACE(round);
    Clear();
    PlaceUnderAnyZoom();
    glPixelTransferi(GL_INDEX_OFFSET, offset);
    glPixelTransferi(GL_MAP_STENCIL, mapped);
    ClientImage drawn(random_, kWidth, kHeight, 1, type);
    glDrawPixels(kWidth, kHeight, GL_STENCIL_INDEX, type.name, drawn.data());
    glDrawPixels(kWidth, kHeight, GL_COLOR_INDEX, type.name, drawn.data());
    ResetModes();
    const Bytes stencil = Read<uint8_t>(kSize, kSize, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE);
    const Bytes greens = Read<uint8_t>(kSize, kSize, GL_GREEN, GL_UNSIGNED_BYTE);
    ClientImage read(random_, kSize, kSize, 1, type);
    glReadPixels(0, 0, kSize, kSize, GL_STENCIL_INDEX, type.name, read.data());
    EXPECT_TRUE(read.OnlyPixelsChanged());

    for (int pixel = 0; pixel < kSize * kSize; ++pixel) {
      // A bitmap keeps the lowest bit of a stencil value and a signed byte its low seven; the
      // other types hold all eight.
      const int kept = type.name == GL_BITMAP ? 1 : type.name == GL_BYTE ? 0x7F : 0xFF;
      ASSERT_EQ(read.Raw(pixel % kSize, pixel / kSize), stencil[pixel] & kept) << pixel;
      const auto source = SourceOf(pixel);
      const double raw = source ? drawn.Raw(source->first, source->second) : 0;
      const auto index = static_cast<int32_t>(std::llrint(AsFloat(raw))) + offset;
      // Without an offset the stencil value is cut off, while the colour lookup rounds: 2.6 is
      // stored as 2 but finds entry 3. Going through int64_t keeps the low byte of a large or
      // negative index, where a direct conversion from double would be undefined.
      const uint8_t unmapped = static_cast<int64_t>(AsFloat(offset ? index : raw));
      ASSERT_EQ(stencil[pixel], !source ? 0 : mapped ? (index + 3) & 3 : unmapped) << pixel;
      ASSERT_EQ(greens[pixel], source ? 51 * ((index & 3) + 1) : 0) << pixel;
    }
  }
}

}  // namespace
