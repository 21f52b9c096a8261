// Textures in bulk: long chains of levels, and random histories that the two paths must draw alike.
#include <algorithm>
#include <bit>
#include <random>

#include "tests/hw/chip_test.h"
#include "tests/support/textures.h"

namespace {

using TextureSweepTest = ChipTest;

// Texel for pixel, into the corner of the window.
void DrawPart(const sim::Rect& part, int levelWidth, int levelHeight) {
  glBegin(GL_QUADS);
  // The same s and t pick an edge of the part for the texture coordinate and for the vertex, so
  // that one pixel steps over one texel.
  for (const auto& [s, t] : {std::pair{0, 0}, {1, 0}, {1, 1}, {0, 1}}) {
    // Dividing by the size of the wanted level is what selects it. For level 5 of 2048 x 8 the
    // divisor is 64, so a pixel steps over 32 texels of level 0, which is 2 to the power 5.
    glTexCoord2d(1.0 * (part.x + s * part.width) / levelWidth, 1.0 * (part.y + t * part.height) / levelHeight);
    glVertex2i(s * part.width, t * part.height);
  }
  glEnd();
}

// Eight colours that every format holds exactly, and that change from block to block.
uint32_t Patches(int x, int y) { return (Varied(x / 4, y / 4) & 0x010101) * 255; }

TEST_F(TextureSweepTest, EveryLevelOfALongChainIsFoundAndReplaced) {
  const std::pair<int, int> kShapes[] = {{2048, 8}, {4, 1024}, {256, 32}, {32, 128}};
  for (GLenum format : {GL_RGB8, GL_RGB5, GL_LUMINANCE8, GL_COMPRESSED_RGB_ARB, GL_COMPRESSED_RGBA_ARB}) {
    Open({.width = 8, .height = 8});
    // Luminance takes its value from red alone and shows it in all three channels, so a texel with
    // red FF is drawn as FFFFFF.
    const auto drawn = [format](uint32_t texel) { return format == GL_LUMINANCE8 ? (texel >> 16) * 0x010101 : texel; };
    for (const auto& [width, height] : kShapes) {
      const auto sizeOf = [w = width, h = height](int n) {
        return std::pair{std::max(w >> n, 1), std::max(h >> n, 1)};
      };
      // For 2048 x 8 this is 12: levels 0 to 11, the last of them 1 x 1.
      const int levels = std::bit_width<unsigned>(std::max(width, height));
      const GLuint name = 1;
      UseTexture(name);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_NEAREST);
      for (int n = 0; n < levels; ++n) {
        // Each level shifts the pattern by one more block, so a neighbouring level fetched by
        // mistake shows different colours.
        LoadImage2D(
            format, sizeOf(n).first, sizeOf(n).second, [n](int x, int y) { return Patches(x + 4 * n, y); }, n);
      }
      for (int n = 0; n < levels; ++n) {
        const auto [w, h] = sizeOf(n);
        // The far corner of the level, at most 8 x 8. Level 0 of 2048 x 8 gives x = 2040 and y =
        // 0; level 3, which is 256 x 1, gives x = 248 and a single row.
        const sim::Rect last{std::max(w - 8, 0), std::max(h - 8, 0), std::min(w, 8), std::min(h, 8)};
        const bool replaced = w >= 8 && h >= 8;
        // Sides of at least 8 that are powers of two put this corner on a multiple of 4, as
        // compressed formats need, whose blocks are 4 x 4.
        if (replaced) LoadSubImage2D({last.x, last.y, 4, 4}, Solid(kMagenta), n);
        EXPECT_TRUE(UsesChip([&, w = w, h = h] { DrawPart(last, w, h); }));
        const auto expected = [&](int x, int y) {
          return drawn(replaced && x < 4 && y < 4 ? kMagenta : Patches(last.x + x + 4 * n, last.y + y));
        };
        EXPECT_TRUE(ImageIs(Present().Crop({0, 0, last.width, last.height}), expected))
            << "format " << format << ", " << width << " x " << height << ", level " << n;
      }
      glDeleteTextures(1, &name);
      // The next shape uses the same name again and must find no blocks left over from this one.
      EXPECT_TRUE(machine().TextureBlocks().empty());
    }
  }
}

// A random series of texture commands on two units.
class History {
 public:
  // Every choice comes from this one engine, so an equal seed replays the same commands. An extra
  // draw anywhere changes all that follows it.
  explicit History(unsigned seed) : random_(seed) {}

  void Step() {
    switch (Below(14)) {
      case 0: glActiveTextureARB(GL_TEXTURE0_ARB + Below(2)); break;
      case 1: (Below(4) ? glEnable : glDisable)(GL_TEXTURE_2D); break;
      case 2: (Below(2) ? glEnable : glDisable)(GL_SHARED_TEXTURE_PALETTE_EXT); break;
      case 3: Bind(); break;
      case 4:
      case 5: LoadImage(); break;
      case 6: LoadIndices(); break;
      case 7: LoadPalette(Pick({GL_TEXTURE_2D, GL_SHARED_TEXTURE_PALETTE_EXT})); break;
      case 8: ReplacePart(); break;
      case 9: glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, 1, 1); break;
      case 10: glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, Pick({GL_MODULATE, GL_REPLACE, GL_BLEND})); break;
      case 11: SetConstant(); break;
      case 12: Delete(); break;
      default: Bind(), LoadImage();
    }
  }

 private:
  // The limit must be above zero. The standard fixes the output of the engine but not that of its
  // distributions, so the remainder keeps a series the same with every library.
  int Below(int limit) { return static_cast<int>(random_() % limit); }
  GLenum Pick(std::initializer_list<GLenum> choices) { return choices.begin()[random_() % choices.size()]; }
  int Side() { return 1 << Below(7); }

  Pattern Texels() {
    // The shift is drawn once, when the pattern is made. Drawing it per texel would make the
    // series depend on the size of the image.
    return [shift = Below(1000)](int x, int y) { return Varied(x + shift, y); };
  }

  void Bind() {
    glBindTexture(GL_TEXTURE_2D, Below(5));
    // The default minifying filter asks for a full chain of levels, and without one these textures
    // would be incomplete and not applied.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  }

  void Delete() {
    // Name 0 can come up too; glDeleteTextures ignores it.
    const GLuint name = Below(5);
    glDeleteTextures(1, &name);
  }

  void LoadImage() {
    const GLenum format = Pick({GL_RGBA8, GL_RGB8, GL_RGBA4, GL_RGB5_A1, GL_LUMINANCE8, GL_LUMINANCE4_ALPHA4,
                                GL_LUMINANCE8_ALPHA8, GL_ALPHA8, GL_INTENSITY4, GL_INTENSITY8});
    const int width = Side(), height = Side();
    LoadImage2D(format, width, height, Texels());
  }

  void LoadIndices() {
    const int side = 2 * Side();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_COLOR_INDEX8_EXT, 4, side, 0, GL_COLOR_INDEX, GL_UNSIGNED_BYTE,
                 TexelBytes(4, side, Texels(), 1).data());
  }

  void LoadPalette(GLenum target) {
    glColorTableEXT(target, GL_RGBA, 256, GL_RGBA, GL_UNSIGNED_BYTE, TexelBytes(256, 1, Texels()).data());
  }

  void ReplacePart() {
    // A level that was never loaded reports 0 x 0, which makes the replacement empty. A width of
    // 64 gives columns 16 to 63.
    const int width = LevelParameter(GL_TEXTURE_WIDTH), height = LevelParameter(GL_TEXTURE_HEIGHT);
    LoadSubImage2D({width / 4, 0, width - width / 4, height}, Texels());
  }

  void SetConstant() {
    const GLfloat color[] = {Below(2) * 1.0f, Below(2) * 1.0f, 0, 1};
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, color);
  }

  std::mt19937 random_;
};

TEST_F(TextureSweepTest, RandomHistoriesAreDrawnAlikeOnBothPaths) {
  constexpr int kCell = 3, kCellsAcross = 20, kModeChangeAt = 60;
  for (unsigned seed = 0; seed < 3; ++seed) {
    std::vector<sim::Image> pictures;
    for (Path path : kPaths) {
      OpenCleared({.path = path, .machine = {.system = seed % 2 ? sim::kWindows2000 : sim::kWindows98}});
      glEnable(GL_BLEND);
      // The result is the source times its alpha, whatever was there before, so differences in
      // alpha show up in the colours.
      glBlendFunc(GL_SRC_ALPHA, GL_ZERO);
      glColor4f(0.8f, 0.6f, 1, 0.8f);
      History history(seed);
      for (int i = 0; i < kCellsAcross * kCellsAcross; ++i) {
        history.Step();
        // The clear wipes cells 0 to 59, so the pictures compare cells 60 to 399. The earlier
        // steps still count through the textures and state they leave behind.
        if (i == kModeChangeAt) {
          machine().ChangeMode({.bits = 32});
          ClearTo(kBlack);
          // The shift binds more loosely than the product: seeds 0, 1 and 2 pass 4096, 16384 and
          // 65536, with 0, 4096 and 8192.
          machine().LeaveVideoMemory(4096 << 2 * seed, 4096 * seed);
        }
        DrawQuad({i % kCellsAcross * kCell + 1, i / kCellsAcross * kCell + 1, kCell, kCell}, 0, 0.97f);
      }
      pictures.push_back(Present());
    }
    EXPECT_TRUE(SameImage(pictures[0], pictures[1], 2)) << "seed " << seed;
  }
}

}  // namespace
