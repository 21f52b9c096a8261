// Changes to textures that are already on the card.
#include "tests/support/gl_test.h"
#include "tests/support/packet_log.h"
#include "tests/support/textures.h"
#include "wire/escape.h"

namespace {

// The helpers that change the texture are static and take nothing, so that a test can pass them as
// plain function pointers. Each assumes that the paletted texture is still bound.
class TextureUpdateTest : public GlTest {
 protected:
  // An 8 x 8 texture of index 0, whose palette has blue at 0 and red at 1.
  static void UsePalettedTexture() {
    UseTexture();
    glColorTableEXT(GL_TEXTURE_2D, GL_RGB, 2, GL_RGB, GL_UNSIGNED_BYTE, Bytes{0, 0, 255, 255, 0, 0}.data());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_COLOR_INDEX8_EXT, 8, 8, 0, GL_COLOR_INDEX, GL_UNSIGNED_BYTE, Bytes(64, 0).data());
  }
  static void UseIndexOne() {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 8, 8, GL_COLOR_INDEX, GL_UNSIGNED_BYTE, Bytes(64, 1).data());
  }
  static void MakeIndexOneGreen() {
    // Replaces one entry, starting at entry 1, and leaves the indices of the texture alone.
    glColorSubTableEXT(GL_TEXTURE_2D, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, Bytes{0, 255, 0}.data());
  }

  // What the texture shows when it is drawn.
  uint32_t Shown() {
    // The whole texture has one index, so a single pixel in the middle tells which palette entry
    // and which indices the draw used.
    DrawTexture({0, 0, 8, 8});
    return Present().At(4, 4);
  }
};

// The window covers the whole display. The same 128 x 64 change that goes out in the card's layout
// from a smaller window is expected as a rectangle here.
const Scene kFullScreen = {.width = 640, .height = 480, .x = 0, .y = 0, .machine = {.display = {640, 480}}};

// Copies the red byte into all three channels, so 0x123456 becomes 0x121212. A luminance texture,
// which keeps only red, then draws the same colours as the others.
uint32_t Greys(int x, int y) { return (Varied(x, y) >> 16 & 0xFF) * 0x010101; }

TEST_F(TextureUpdateTest, ChangesReachTheChipInOrderWithDrawing) {
  const struct {
    int width, height;
    sim::Rect changed;
  } kCases[] = {{128, 8, {64, 0, 64, 8}}, {64, 64, {3, 5, 27, 9}}, {128, 64, {1, 1, 125, 60}}, {8, 8, {1, 2, 3, 4}},
                {16, 2, {7, 1, 2, 1}},    {4, 4, {1, 1, 2, 2}},    {2, 1, {1, 0, 1, 1}}};
  // The largest level, 128 x 64, is drawn twice, one above the other, and so just fits the 128 x
  // 128 window.
  for (const Scene& scene : {Scene{.width = 128, .height = 128}, kFullScreen}) {
    Open(scene);
    UseTexture();
    for (GLenum format : {GL_RGB8, GL_RGBA4, GL_LUMINANCE8}) {
      for (const auto& [width, height, changed] : kCases) {
        SCOPED_TRACE(testing::Message() << scene.width << ": format " << format << ", " << width << " x " << height);
        LoadImage2D(format, width, height, Solid(kWhite));
        // This draw is still to show the white texels although the change follows before anything
        // is presented. If the change overtook it, the greys would appear here too.
        DrawTexture({0, 64, width, height});
        LoadSubImage2D(changed, Greys);
        DrawTexture({0, 0, width, height});

        const sim::Image picture = Present();
        const sim::Rect r = changed;
        const Pattern changedTexels = [&](int x, int y) {
          // The greys count from the corner of the changed part. For {3, 5, 27, 9}, texel (3, 5)
          // is Greys(0, 0), texel (29, 13) is Greys(26, 8), and column 30 is white again.
          return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height ? Greys(x - r.x, y - r.y) : kWhite;
        };
        EXPECT_TRUE(ImageIs(picture.Crop({0, 64, width, height}), Solid(kWhite)));
        EXPECT_TRUE(ImageIs(picture.Crop({0, 0, width, height}), changedTexels));
        // Texels that packets wrote are also in host memory. A luminance level reads back as red.
        const uint32_t alpha = format == GL_RGBA4 ? 0 : 0xFF000000;
        // The patterns carry an alpha of 0, which RGBA4 stores, while the two formats without
        // alpha read back as 255. A luminance grey of 0x121212 is therefore expected as
        // 0xFF120000.
        const uint32_t channels = format == GL_LUMINANCE8 ? 0xFF0000 : 0xFFFFFF;
        EXPECT_EQ(ReadLevel(),
                  TexelBytes(width, height, [&](int x, int y) { return alpha | (changedTexels(x, y) & channels); }));
      }
    }
  }
}

TEST_F(TextureUpdateTest, ChangesOutliveARefusedSubmission) {
  Open();
  UsePalettedTexture();
  EXPECT_EQ(Shown(), kBlue);

  // The refusal is armed before the change, so it meets the first submission after it. Red can
  // only appear if the new indices reach the card in spite of that.
  machine().faults().RefuseEscape(qm::EscapeCode::kSubmit, 1);
  UseIndexOne();
  EXPECT_EQ(Shown(), kRed);

  machine().faults().RefuseEscape(qm::EscapeCode::kSubmit, 1);
  MakeIndexOneGreen();
  EXPECT_EQ(Shown(), kGreen);
  // Without this count the test would also pass if no submission had been refused.
  EXPECT_EQ(machine().faults().Injected(), 2);
}

TEST_F(TextureUpdateTest, ChangesOutliveARefusedAccess) {
  Open();
  UsePalettedTexture();
  EXPECT_EQ(Shown(), kBlue);

  // A window that has moved locks its surfaces afresh at the next access, and that lock is refused.
  const auto refusingAccess = [&](int x, void (*change)()) {
    // The two calls pass different x positions, 41 and 45, so that the window really moves each
    // time.
    machine().MoveWindow(window(), {x, 21, 64, 64});
    machine().faults().Refuse("Lock");
    const int injected = machine().faults().Injected();
    change();
    // The count has to rise during the change itself, which proves that the change met the refused
    // lock and not the drawing after it.
    EXPECT_GT(machine().faults().Injected(), injected);
    // The refusal must end here, or the drawing in Shown would meet it as well.
    machine().faults().Clear();
  };
  refusingAccess(41, UseIndexOne);
  EXPECT_EQ(Shown(), kRed);
  refusingAccess(45, MakeIndexOneGreen);
  EXPECT_EQ(Shown(), kGreen);
}

TEST_F(TextureUpdateTest, ATinyLevelChangesAloneInItsSharedBlock) {
  for (GLenum format : {GL_RGBA8, GL_LUMINANCE8}) {
    Open();
    UseTexture();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_NEAREST);
    // The sides are 8, 4, 2 and 1, so level 2 is 2 x 2 and the white rectangle that follows
    // replaces all of it.
    for (int level = 0; level < 4; ++level) LoadImage2D(format, 8 >> level, 8 >> level, Solid(0x333333), level);
    LoadSubImage2D({0, 0, 2, 2}, Solid(kWhite), 2);
    // Each level is drawn at its own size, which selects it, at x = 0, 10, 20 and 30.
    for (int level = 0; level < 4; ++level) DrawTexture({10 * level, 0, 8 >> level, 8 >> level});
    const sim::Image picture = Present();
    for (int level = 0; level < 4; ++level) EXPECT_EQ(picture.At(10 * level, 0), level == 2 ? kWhite : 0x333333u);
  }
}

TEST_F(TextureUpdateTest, ARectangleTravelsAsOnePacketBetweenTwoFormatPackets) {
  Open();
  UseTexture();
  LoadImage2D(GL_RGBA4, 64, 16, Solid(kBlack));
  // Drawing brings the texture onto the card. The log starts only afterwards, so the first upload
  // is not in it.
  DrawTexture({0, 0, 1, 1});
  PacketLog log(machine());
  LoadSubImage2D({5, 2, 3, 1}, Solid(0x11223344));

  const auto images = log.All<sim::ImagePacket>();
  ASSERT_EQ(images.size(), 1u);
  const uint32_t destination = images[0].target.destination;
  // The rectangle {5, 2, 3, 1} appears as 0x00020005 for its corner and 0x00010003 for its size.
  // Each texel 0x11223344 shrinks to 0x1234 in 4 bits a channel, two to a word, and the odd third
  // one leaves the upper half of the last word zero. The destination differs from run to run of
  // the allocator, so it is taken from the packet.
  const std::vector<uint32_t> expected = {0x5CCC0C00, 0,           0x11100080, 0,          0x000AFFE6, 0xFFF70001,  //
                                          0x4BCC0C40, destination, 0x11100040, 0x00020005, 0x00010003, 0x12341234,
                                          0x00001234,  //
                                          0x5CCC0C00, 0,           0x11200080, 0,          0x000AFFE6, 0xFFF70001};
  const auto& words = log.Words();
  // The last words of the log are compared, and with fewer words than expected the subtraction
  // below would run off the front.
  ASSERT_GE(words.size(), expected.size());
  EXPECT_EQ(std::vector(words.end() - expected.size(), words.end()), expected) << log.Dump();
}

TEST_F(TextureUpdateTest, OtherChangesTravelInTheShapeOfTheirLevel) {
  using qm::TransferOrder;
  const struct {
    Scene scene;
    int width, height;
    size_t packets;
    TransferOrder order;
    uint32_t rows;
  } kCases[] = {
      {{}, 32, 8, 1, TransferOrder::kCardLayout, 8},
      {{}, 8, 8, 8, TransferOrder::kCardLayout, 1},
      {{}, 128, 64, 64, TransferOrder::kCardLayout, 1},
      {kFullScreen, 128, 64, 64, TransferOrder::kRectangle, 1},
  };
  // Packets times rows gives the height of the level in each case: 1 x 8, 8 x 1 and 64 x 1. The
  // last two cases differ only in their scene, and with it in the order of the texels.
  for (const auto& c : kCases) {
    Open(c.scene);
    UseTexture();
    LoadImage2D(GL_RGBA4, c.width, c.height, Solid(kBlack));
    DrawTexture({0, 0, 1, 1});
    PacketLog log(machine());
    LoadImage2D(GL_RGBA4, c.width, c.height, Varied);
    const auto images = log.All<sim::ImagePacket>();
    ASSERT_EQ(images.size(), c.packets) << c.width;
    EXPECT_EQ(images[0].target.order, c.order);
    EXPECT_EQ(images[0].target.pitch, static_cast<uint32_t>(c.width));
    EXPECT_EQ(images[0].target.rect.height, c.rows);
  }
}

TEST_F(TextureUpdateTest, ARowTooLongForTheCommandBufferIsCopiedByTheHost) {
  Open();
  UseTexture();
  LoadImage2D(GL_RGBA8, 2048, 16, Solid(kRed));
  DrawTexture({0, 0, 8, 8});
  // A row is 2048 x 4 = 8192 bytes. The red quad is still queued at this point, so a host that
  // wrote at once would turn it green.
  LoadSubImage2D({0, 0, 2048, 16}, Solid(kGreen));
  DrawTexture({8, 0, 8, 8});
  const sim::Image picture = Present();
  EXPECT_EQ(picture.At(4, 4), kRed);
  EXPECT_EQ(picture.At(12, 4), kGreen);
}

TEST_F(TextureUpdateTest, CopiesFromTheFrameBuffer) {
  Open();
  ClearTo(kBlue);
  SetColor(kRed);
  glRecti(0, 0, 4, 2);
  UseTexture();
  glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, 0, 0, 8, 8, 0);
  // The two columns and the row that lie outside the window leave their texels alone.
  ClearTo(kGreen);
  // The source starts at (-2, -1), so texel columns 4 and 5 and row 4 have no pixel to take. Only
  // columns 6 and 7 of rows 5 to 7 turn green.
  glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 4, 4, -2, -1, 4, 4);
  // State that was set before a copy is not lost by it.
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE);
  // The source lies wholly outside the window, so this copy changes no texel and serves to show
  // that blending is still on afterwards.
  glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 500, 0, 8, 8);
  DrawTexture({0, 0, 8, 8});
  EXPECT_TRUE(ImageIs(Present().Crop({0, 0, 8, 8}), [](int x, int y) {
    // The texture is added to a green window, hence the green in every pixel: blue texels show as
    // cyan and red ones as yellow. Had the copy lost the blending, they would show plain blue and
    // red.
    return kGreen | (x < 4 && y < 2 ? kRed : x >= 6 && y >= 5 ? kGreen : kBlue);
  }));
  EXPECT_EQ(machine().TextureBlocks().size(), 1u);
}

TEST_F(TextureUpdateTest, PaletteChangesAreInOrderToo) {
  for (Path path : kPaths) {
    Open({.path = path});
    UseTexture();
    // Index 200 lies beyond both the palette of 16 entries and that of 4, and is expected to be
    // black with either.
    const Bytes indices = {1, 2, 200, 1};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_COLOR_INDEX8_EXT, 4, 1, 0, GL_COLOR_INDEX, GL_UNSIGNED_BYTE, indices.data());
    DrawTexture({0, 0, 4, 1});  // no palette, so no texture
    const Bytes entries = TexelBytes(
        16, 1, [](int i, int) { return i == 1 ? kRed : kBlue; }, 3);
    glColorTableEXT(GL_TEXTURE_2D, GL_RGB, 16, GL_RGB, GL_UNSIGNED_BYTE, entries.data());
    DrawTexture({0, 1, 4, 1});
    glColorSubTableEXT(GL_TEXTURE_2D, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, Bytes{0, 255, 0}.data());
    // Each row is drawn before the next palette change, and all are presented together at the end,
    // so a palette that arrived early or late would colour the wrong row.
    DrawTexture({0, 2, 4, 1});
    const Bytes greys = {0, 0xFF, 0x84, 0};
    glColorTableEXT(GL_SHARED_TEXTURE_PALETTE_EXT, GL_LUMINANCE, 4, GL_LUMINANCE, GL_UNSIGNED_BYTE, greys.data());
    glEnable(GL_SHARED_TEXTURE_PALETTE_EXT);
    DrawTexture({0, 3, 4, 1});

    constexpr uint32_t kRows[4][4] = {{kWhite, kWhite, kWhite, kWhite},
                                      {kRed, kBlue, kBlack, kRed},
                                      {kGreen, kBlue, kBlack, kGreen},
                                      {kWhite, 0x848484, kBlack, kWhite}};
    EXPECT_TRUE(ImageIs(Present().Crop({0, 0, 4, 4}), [&](int x, int y) { return kRows[y][x]; })) << path;
    // The read goes through the shared palette, which is still enabled. Index 200 has no entry
    // there and reads as 0 in alpha too, while the others read 255.
    EXPECT_EQ(ReadLevel(), (Bytes{255, 255, 255, 255, 0x84, 0x84, 0x84, 255, 0, 0, 0, 0, 255, 255, 255, 255}));
  }
}

}  // namespace
