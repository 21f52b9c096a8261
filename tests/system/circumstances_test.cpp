// Every part of the driver draws its patch, in full screen and when video memory is short.
#include "tests/support/gl_test.h"
#include "tests/support/images.h"
#include "tests/system/patchwork.h"

namespace {

class CircumstancesTest : public GlTest {
 protected:
  // Needs a current context, so it comes after the window is opened.
  static void LoadSupplies() {
    for (const auto supplies : {patchwork::SharedSupplies(), patchwork::OwnSupplies()}) {
      for (const patchwork::Supply& supply : supplies) supply.load();
    }
  }

  void ExpectPatchworkInBothBuffers() {
    // Each buffer gets its own dye, so a picture left over from the other one cannot pass. The
    // back buffer is shown by a swap, the front buffer by a flush alone.
    for (const auto& [buffer, dye] : {std::pair{GL_BACK, kMagenta}, {GL_FRONT, kGreen}}) {
      glDrawBuffer(buffer);
      glReadBuffer(buffer);
      patchwork::Dye(dye);
      patchwork::Draw();
      EXPECT_TRUE(patchwork::Shows(buffer == GL_BACK ? Present() : Front(), dye)) << std::hex << buffer;
    }
    EXPECT_GL_ERROR(GL_NO_ERROR);
  }
};

}  // namespace

TEST_F(CircumstancesTest, FullScreen) {
  for (const char* pageFlip : {"On", "Off"}) {
    SCOPED_TRACE(pageFlip);
    Open({.bits = 16,
          .width = 128,
          .height = 64,
          .x = 0,
          .y = 0,
          .machine = {.display = {128, 64},
                      .registry = {{"Software\\Korvane\\Quillmarsh\\OpenGL", "PageFlip", pageFlip}}}});
    LoadSupplies();
    ExpectPatchworkInBothBuffers();
    // The supplies are not loaded again, so textures and lists have to survive the change from 16
    // to 32 bits.
    machine().ChangeMode({128, 64, 32});
    ExpectPatchworkInBothBuffers();
  }
}

// From too little for any buffer to enough for all buffers and some textures.
TEST_F(CircumstancesTest, LittleVideoMemory) {
  constexpr uint32_t kTile = 2048;
  for (uint32_t tiles = 0; tiles <= 24; ++tiles) {
    SCOPED_TRACE(tiles);
    Boot({.display = {128, 64, tiles % 2 ? 16 : 32}});
    // The shortage has to exist before the window does, so that its buffers meet it too. The steps
    // go from 0 to 24 * 2048 = 49152 bytes, with even counts at 32 bits and odd ones at 16.
    machine().LeaveVideoMemory(tiles * kTile);
    AddWindow({.width = 24, .height = 20, .x = 5, .y = 3});
    LoadSupplies();
    ExpectPatchworkInBothBuffers();
  }
}
