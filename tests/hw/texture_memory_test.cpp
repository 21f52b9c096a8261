// The two heaps of video memory: who goes where, who is evicted, and that everything comes back.
#include <thread>

#include "tests/support/gl_test.h"
#include "tests/support/textures.h"

namespace {

// The size of the one level that MakeTexture loads, so room can be counted in textures.
constexpr uint32_t kBlockBytes = 64 * 64 * 4;

uint32_t ColorOf(int name) { return Varied(name, 0) & 0xFFFFFF; }

// Leaves the texture bound; several tests change or draw it without binding it again.
void MakeTexture(GLuint name) {
  UseTexture(name);
  LoadImage2D(GL_RGBA8, 64, 64, Solid(ColorOf(name)));
}

class TextureMemoryTest : public GlTest {
 protected:
  // The room is cut down last, after the window has been opened and cleared, so that what those
  // steps take does not count against it.
  void OpenWithRoomFor(int firstHeapTextures, int secondHeapTextures = 0, const Scene& scene = {}) {
    Open(scene);
    ClearTo(kBlack);
    machine().LeaveVideoMemory(firstHeapTextures * kBlockBytes, secondHeapTextures * kBlockBytes);
  }

  std::pair<int, int> Blocks() {
    const sim::Census census = machine().TakeCensus();
    return {census.firstHeapBlocks, census.secondHeapBlocks};
  }
};

// Ten textures meet room for three at most, or for none, and are drawn in two rounds. The picture
// must be right whatever was evicted, and deleting the names must empty both heaps.
TEST_F(TextureMemoryTest, TexturesTakeTurnsAndGiveEverythingBack) {
  for (const auto& [first, second] : {std::pair{3, 0}, {1, 2}, {0, 0}}) {
    OpenWithRoomFor(first, second);
    const GLuint names[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    for (GLuint name : names) MakeTexture(name);
    for (int i = 0; i < 20; ++i) {
      glBindTexture(GL_TEXTURE_2D, names[i % 10]);
      DrawTexture({i, 0, 1, 1});
    }
    EXPECT_TRUE(ImageIs(Present().Crop({0, 0, 20, 1}), [](int x, int) { return ColorOf(x % 10 + 1); })) << first;
    EXPECT_EQ(Blocks(), std::pair(first, second));
    EXPECT_GL_ERROR(GL_NO_ERROR);
    glDeleteTextures(10, names);
    EXPECT_EQ(Blocks(), std::pair(0, 0));
  }
}

// Yellow times cyan is green, so both textures must take part in one drawing although only one
// fits.
TEST_F(TextureMemoryTest, ATextureInEffectIsNotEvictedForTheOtherUnit) {
  OpenWithRoomFor(1);
  UseTexture(1);
  LoadImage2D(GL_RGBA8, 64, 64, Solid(kYellow));
  glActiveTextureARB(GL_TEXTURE1_ARB);
  UseTexture(2);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  LoadImage2D(GL_RGBA8, 64, 64, Solid(kCyan));
  DrawTexture({0, 0, 4, 4});
  EXPECT_EQ(Present().At(1, 1), kGreen);
}

TEST_F(TextureMemoryTest, APaletteEvictsOnlyWhatIsNotBeingDrawn) {
  OpenWithRoomFor(2);
  MakeTexture(1);
  UseTexture(2);
  // The 128 x 128 indices of one byte take exactly one block and are all 0, so the single palette
  // entry colours the whole texture. With both places full, the palette can only displace texture
  // 1.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_COLOR_INDEX8_EXT, 128, 128, 0, GL_COLOR_INDEX, GL_UNSIGNED_BYTE,
               Bytes(128 * 128).data());
  glColorTableEXT(GL_TEXTURE_2D, GL_RGB, 1, GL_RGB, GL_UNSIGNED_BYTE, Bytes{0, 255, 0}.data());
  DrawTexture({0, 0, 4, 4});
  EXPECT_EQ(Present().At(1, 1), kGreen);
  EXPECT_EQ(Blocks().first, 2);  // the indices and their palette
}

TEST_F(TextureMemoryTest, BlocksOfFourBitsPreferTheSecondHeapOnNewerSystems) {
  // Both heaps have room for the texture, so its place shows a preference and not a shortage.
  for (const auto& [system, blocks] : {std::pair{sim::kWindows98, std::pair{1, 0}}, {sim::kWindows2000, {0, 1}}}) {
    OpenWithRoomFor(1, 1, {.machine = {.system = system}});
    UseTexture();
    LoadImage2D(GL_COMPRESSED_RGB_ARB, 8, 8, Solid(kRed));
    DrawTexture({0, 0, 4, 4});
    EXPECT_EQ(Present().At(1, 1), kRed);
    EXPECT_EQ(Blocks(), blocks);
  }
}

TEST_F(TextureMemoryTest, AChangingTextureMovesToTheFirstHeap) {
  OpenWithRoomFor(1, 1);
  MakeTexture(1);
  MakeTexture(2);
  EXPECT_EQ(Blocks(), std::pair(1, 1));
  // Texture 2 is still bound and sits in the second heap. Its change moves it to the first, where
  // texture 1 has to give way, and one block remains in all.
  LoadSubImage2D({0, 0, 64, 64}, Solid(kGreen));
  EXPECT_EQ(Blocks(), std::pair(1, 0));
  DrawTexture({0, 0, 4, 4});
  EXPECT_EQ(Present().At(1, 1), kGreen);
}

TEST_F(TextureMemoryTest, AGrowingWindowTakesOnlyTheFirstHeapFromTextures) {
  OpenWithRoomFor(8, 1);
  for (GLuint name = 1; name <= 9; ++name) MakeTexture(name);
  ASSERT_EQ(Blocks(), std::pair(8, 1));
  machine().MoveWindow(window(), {0, 0, 96, 96});
  UsePixelSpace(96, 96);
  // Texture 9 was made last and is still bound. It is drawn from the second heap, while the larger
  // window has taken the place of the other eight.
  DrawTexture({0, 0, 96, 96});
  EXPECT_TRUE(ImageIs(Present(), Solid(ColorOf(9))));
  EXPECT_EQ(Blocks(), std::pair(0, 1));
}

TEST_F(TextureMemoryTest, AnotherThreadMayEvictTheTextureInEffect) {
  OpenWithRoomFor(1);
  MakeTexture(1);
  DrawTexture({0, 0, 1, 1});
  // Sends off the first drawing before the other thread may take the texture's memory.
  glFlush();
  const HWND other =
      machine().OpenWindow({.rect = {200, 200, 8, 8}, .format = {.doubleBuffer = false, .depthBits = 0}});
  // A context is current to one thread, hence the second context. Joining at once fixes the order:
  // texture 2 is loaded before texture 1 is drawn again.
  std::thread([&] {
    const HGLRC context = wglCreateContext(machine().Dc(other));
    ASSERT_TRUE(wglMakeCurrent(machine().Dc(other), context));
    MakeTexture(2);
    wglMakeCurrent(nullptr, nullptr);
  }).join();
  DrawTexture({1, 0, 1, 1});
  EXPECT_TRUE(ImageIs(Present().Crop({0, 0, 2, 1}), Solid(ColorOf(1))));
}

TEST_F(TextureMemoryTest, ThreadsCompeteForTooLittleMemory) {
  constexpr int kThreads = 4;
  Boot();
  std::vector<GlWindow> windows;
  for (int i = 0; i < kThreads; ++i) windows.push_back(AddWindow({.width = 8, .height = 8, .x = 10 * i}));
  // A context cannot be made current in a thread while another still holds it.
  wglMakeCurrent(nullptr, nullptr);
  machine().LeaveVideoMemory(2 * kBlockBytes, kBlockBytes);

  // Declared after the windows, so the threads are joined before the list they refer to is
  // destroyed.
  std::vector<std::jthread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&windows, i] {
      wglMakeCurrent(windows[i].dc, windows[i].context);
      for (int round = 0; round < 30; ++round) {
        const GLuint name = 1 + round % 3;
        // The colour depends on thread and round, so texels from another context or an earlier
        // round are noticed.
        const Pattern texels = Solid(Varied(i, round));
        // In round 0 the name does not exist yet, which glDeleteTextures ignores.
        if (round % 7 == 0) glDeleteTextures(1, &name);
        UseTexture(name);
        LoadImage2D(GL_RGBA8, 64, 64, texels);
        DrawTexture({0, 0, 4, 4});
        Bytes pixel(3);
        glReadPixels(1, 1, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, pixel.data());
        EXPECT_EQ(pixel, TexelBytes(1, 1, texels, 3)) << "thread " << i << ", round " << round;
      }
      wglMakeCurrent(nullptr, nullptr);
    });
  }
}

TEST_F(TextureMemoryTest, TexturesOutliveAModeChange) {
  Open();
  UseTexture();
  LoadImage2D(GL_RGBA8, 64, 64, Solid(kRed));
  LoadSubImage2D({0, 0, 32, 64}, Solid(kGreen));
  // Nothing is loaded after this, so the driver itself must bring back the level along with its
  // partial change.
  machine().ChangeMode({.bits = 16});
  DrawTexture({0, 0, 64, 64});
  EXPECT_TRUE(ShowsRect(Present(), {0, 0, 32, 64}, kGreen, kRed));
}

TEST_F(TextureMemoryTest, AFailedAllocationKeepsTheOldLevel) {
  Open();
  MakeTexture(1);
  const Bytes larger = TexelBytes(128, 128, Solid(kRed));
  machine().faults().Fail(sim::Call::kAllocation);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 128, 128, 0, GL_RGBA, GL_UNSIGNED_BYTE, larger.data());
  EXPECT_GL_ERROR(GL_OUT_OF_MEMORY);
  machine().faults().Fail(sim::Call::kAllocation);
  // Binding a new name has to create a texture. When that fails, texture 1 must stay bound with
  // its 64 x 64 level, as the drawing shows.
  glBindTexture(GL_TEXTURE_2D, 2);
  EXPECT_GL_ERROR(GL_OUT_OF_MEMORY);
  DrawTexture({0, 0, 4, 4});
  EXPECT_EQ(Present().At(1, 1), ColorOf(1));
}

}  // namespace
