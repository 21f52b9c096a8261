/*
 * Draws fifteen patches of 4 by 4 pixels by different routes and checks the image against the
 * colour listed for each. The supplies must be loaded first, as they define the lists, textures,
 * maps and material that the patches draw with. Draw walks the table and moves the origin for each
 * patch, while Shows goes the other way, from a pixel to its table entry. The order of the table
 * counts, since some patches show what an earlier one left in a texture or on the screen. Dye
 * recolours two textures between draws, and Shows has to be told the colour.
 */
#include "tests/system/patchwork.h"

#include <array>

#include "tests/support/gl_test.h"
#include "tests/support/textures.h"

namespace patchwork {
namespace {

constexpr int kSide = 4;  // of a patch
constexpr int kColumns = kWidth / kSide;
constexpr sim::Rect kPatch{0, 0, kSide, kSide};
constexpr uint32_t kBackground = kBlue;
// One bit above the 24 of a colour, so it can't be mistaken for a real one in the table.
constexpr uint32_t kDyed = 1u << 24;  // stands for the dye

enum Texture : GLuint { kDyedTexture = 1, kPalettedTexture, kCompressedTexture, kListedTexture, kCopiedTexture };
enum List : GLuint { kOuterList = 1, kInnerList, kImageList = 100 };

constexpr int kMipmapSide = 2 * kSide;
constexpr GLubyte kPaletteIndex = 1;
// A row is the top four bits of its first byte. The default unpack alignment of 4 pads it with
// three more.
constexpr std::array<GLubyte, 4 * kSide> kFullBitmap{0xF0, 0, 0, 0, 0xF0, 0, 0, 0, 0xF0, 0, 0, 0, 0xF0, 0, 0, 0};

void FillPatch() { glRecti(0, 0, kSide, kSide); }

void DrawImage(uint32_t color) {
  glRasterPos2i(0, 0);
  glDrawPixels(kSide, kSide, GL_RGBA, GL_UNSIGNED_BYTE, TexelBytes(kSide, kSide, Solid(color)).data());
}

void DrawWithTexture(GLuint name) {
  UseTexture(name);
  // Only this texture is loaded with smaller levels. Its 8 texels shrink to 4 pixels, which
  // selects level 1, the one that Dye changes.
  if (name == kDyedTexture) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_NEAREST);
  DrawTexture(kPatch);
  // Left on, texturing would also apply to the plain patches and images that follow.
  glDisable(GL_TEXTURE_2D);
}

// On its own, for the images would go to another texture after a failed bind.
void MakeTextures() {
  for (GLuint name = kDyedTexture; name <= kCopiedTexture; ++name) glBindTexture(GL_TEXTURE_2D, name);
}

// Only the level that is as large as a patch is seen, but all have to be there.
void LoadMipmaps() {
  glBindTexture(GL_TEXTURE_2D, kDyedTexture);
  // Sides 8, 4, 2 and 1 become levels 0 to 3, and halving 1 gives 0, which ends the loop.
  for (int level = 0, side = kMipmapSide; side > 0; ++level, side /= 2)
    LoadImage2D(GL_RGB8, side, side, Solid(side == kSide ? kWhite : kBlack), level);
}

void LoadIndices() {
  glBindTexture(GL_TEXTURE_2D, kPalettedTexture);
  const Bytes palette = TexelBytes(256, 1, [](int x, int) { return x == kPaletteIndex ? kWhite : kBlack; });
  glColorTableEXT(GL_TEXTURE_2D, GL_RGB8, 256, GL_RGBA, GL_UNSIGNED_BYTE, palette.data());
  // Each texel holds the same index, so Dye can recolour the whole patch by replacing one palette
  // entry.
  const Bytes indices(8 * 8, kPaletteIndex);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_COLOR_INDEX8_EXT, 8, 8, 0, GL_COLOR_INDEX, GL_UNSIGNED_BYTE, indices.data());
}

void LoadCompressed() {
  glBindTexture(GL_TEXTURE_2D, kCompressedTexture);
  LoadImage2D(GL_COMPRESSED_RGB_S3TC_DXT1_EXT, 16, 16, Solid(kGreen));
}

void CompileInnerList() {
  glNewList(kInnerList, GL_COMPILE);
  // An image that is never drawn, but makes the list outgrow its first block of memory.
  static const Bytes kBallast(4 * 256 * 256);
  // A raster position left of the window is clipped and becomes invalid, and GL then ignores the
  // image. The list still has to keep its 262144 bytes.
  glRasterPos2i(-kWidth, 0);
  glDrawPixels(256, 256, GL_RGBA, GL_UNSIGNED_BYTE, kBallast.data());
  SetColor(kRed);
  FillPatch();
  glEndList();
}

void CompileOuterList() {
  const GLuint inner = kInnerList;
  glNewList(kOuterList, GL_COMPILE);
  // The array of names is read while compiling, so a local will do, but the inner list is looked
  // up only when this one runs.
  glCallLists(1, GL_UNSIGNED_INT, &inner);
  glEndList();
}

// Compiling copies the pixels but neither loads nor draws them. The texture gets its yellow image
// when the second patch calls the list, and the third patch shows it.
void CompileImageList() {
  glNewList(kImageList, GL_COMPILE);
  glBindTexture(GL_TEXTURE_2D, kListedTexture);
  LoadImage2D(GL_RGB5, 8, 8, Solid(kYellow));
  DrawImage(kCyan);
  glEndList();
}

void LoadEvaluator() {
  // Neighbours in u are 3 floats apart and neighbours in v 6, which are the strides below. Order 2
  // makes the surface flat: u = v = 0.5 gives (2, 2, 0).
  constexpr GLfloat kCorners[2][2][3] = {{{0, 0, 0}, {kSide, 0, 0}}, {{0, kSide, 0}, {kSide, kSide, 0}}};
  glMap2f(GL_MAP2_VERTEX_3, 0, 1, 3, 2, 0, 1, 6, 2, &kCorners[0][0][0]);
  glMapGrid2f(2, 0, 1, 2, 0, 1);
  glEnable(GL_MAP2_VERTEX_3);
}

// They turn black into magenta.
void LoadPixelMaps() {
  // 0 becomes 1 and 1 becomes 0. Green keeps its default map, whose single entry is 0, so black
  // comes out as (1, 0, 1).
  constexpr GLfloat kInverse[] = {1, 0};
  for (GLenum map : {GL_PIXEL_MAP_R_TO_R, GL_PIXEL_MAP_B_TO_B}) glPixelMapfv(map, 2, kInverse);
}

// Under the first light, a patch is all highlight.
void LoadMaterial() {
  // The default light shines straight along the default normal, so the highlight factor is 1
  // squared. Ambient and diffuse add nothing, which leaves (1, 1, 0), the yellow in the table.
  constexpr GLfloat kNone[] = {0, 0, 0, 1}, kHighlight[] = {1, 1, 0, 1};
  glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, kNone);
  glMaterialfv(GL_FRONT, GL_SPECULAR, kHighlight);
  glMaterialf(GL_FRONT, GL_SHININESS, 2);
  glEnable(GL_LIGHT0);
}

void DrawInSoftware() {
  UsePath(Path::kSoftware);
  DrawWithTexture(kCompressedTexture);
  UsePath(Path::kChip);
}

void DrawMappedImage() {
  glPixelTransferi(GL_MAP_COLOR, GL_TRUE);
  DrawImage(kBlack);
  glPixelTransferi(GL_MAP_COLOR, GL_FALSE);
}

void DrawBitmap() {
  SetColor(kGreen);
  // The raster position takes the current colour with it, so the colour has to be set first.
  glRasterPos2i(0, 0);
  glBitmap(kSide, kSide, 0, 0, 0, 0, kFullBitmap.data());
}

void DrawMesh() {
  SetColor(kCyan);
  glEvalMesh2(GL_FILL, 0, 2, 0, 2);
}

void DrawLit() {
  glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
  glEnable(GL_LIGHTING);
  FillPatch();
  glDisable(GL_LIGHTING);  // The push may have failed.
  glPopAttrib();
}

// The red patch is hidden by the green one before it.
void DrawDepthTested() {
  // Both patches have the same depth, and the default test passes only what is nearer.
  glEnable(GL_DEPTH_TEST);
  for (uint32_t color : {kGreen, kRed}) {
    SetColor(color);
    FillPatch();
  }
  glDisable(GL_DEPTH_TEST);
}

// The source is in window coordinates, which the translation doesn't move, while the raster
// position follows it to the current patch.
void CopyFirstPatch() {
  glRasterPos2i(0, 0);
  glCopyPixels(0, 0, kSide, kSide, GL_COLOR);
}

void ReadFirstPatch() {
  Bytes pixels(4 * kSide * kSide);
  glReadPixels(0, 0, kSide, kSide, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  DrawImage(Rgb(pixels[0], pixels[1], pixels[2]));
}

void TextureFromFirstPatch() {
  glBindTexture(GL_TEXTURE_2D, kCopiedTexture);
  glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, 0, 0, kSide, kSide, 0);
  DrawWithTexture(kCopiedTexture);
}

constexpr Supply kSharedSupplies[] = {
    {"textures", MakeTextures},        {"mipmaps", LoadMipmaps},
    {"paletted texture", LoadIndices}, {"compressed texture", LoadCompressed},
    {"inner list", CompileInnerList},  {"outer list", CompileOuterList},
    {"image list", CompileImageList},
};

// Sharing lists and textures between contexts doesn't cover this state.
constexpr Supply kOwnSupplies[] = {
    {"evaluator", LoadEvaluator},
    {"pixel maps", LoadPixelMaps},
    {"material", LoadMaterial},
};

// Each draws at the origin. They are laid out in rows from the bottom left.
constexpr struct {
  uint32_t color;
  void (*draw)();
} kPatches[] = {
    {kRed, [] { glCallList(kOuterList); }},
    {kCyan, [] { glCallList(kImageList); }},
    {kYellow, [] { DrawWithTexture(kListedTexture); }},
    {kDyed, [] { DrawWithTexture(kDyedTexture); }},
    {kDyed, [] { DrawWithTexture(kPalettedTexture); }},
    {kGreen, [] { DrawWithTexture(kCompressedTexture); }},
    {kGreen, DrawInSoftware},
    {kMagenta, DrawMappedImage},
    {kGreen, DrawBitmap},
    {kCyan, DrawMesh},
    {kYellow, DrawLit},
    {kGreen, DrawDepthTested},
    {kRed, CopyFirstPatch},
    {kRed, ReadFirstPatch},
    {kRed, TextureFromFirstPatch},
};
constexpr int kPatchCount = std::size(kPatches);

}  // namespace

std::span<const Supply> SharedSupplies() { return kSharedSupplies; }

std::span<const Supply> OwnSupplies() { return kOwnSupplies; }

void Dye(uint32_t color) {
  glBindTexture(GL_TEXTURE_2D, kDyedTexture);
  LoadSubImage2D(kPatch, Solid(color), 1);
  glBindTexture(GL_TEXTURE_2D, kPalettedTexture);
  glColorSubTableEXT(GL_TEXTURE_2D, kPaletteIndex, 1, GL_RGBA, GL_UNSIGNED_BYTE, TexelBytes(1, 1, Solid(color)).data());
}

void Draw() {
  UsePixelSpace(kWidth, kHeight);
  // In 16 bits, dithering would mix neighbouring colours into a patch.
  glDisable(GL_DITHER);
  ClearTo(kBackground);
  for (int i = 0; i < kPatchCount; ++i) {
    // Drops the translation of the previous patch. Patch 6, for example, goes to column 2 of row
    // 1, at (8, 4).
    glLoadIdentity();
    glTranslated(i % kColumns * kSide, i / kColumns * kSide, 0);
    kPatches[i].draw();
  }
}

testing::AssertionResult Shows(const sim::Image& image, uint32_t dye) {
  // 255 is stored as 31, and 31 shifted back by 3 bits is 248.
  constexpr int kWideningError = 7;  // of a 5-bit channel that is only shifted
  const auto expected = [dye](int x, int y) {
    // Pixel (9, 5) gives 1 * 4 + 2 = 6. Right of the picture the sum would run on into the next
    // row, (16, 0) giving 4, hence the test of x.
    const int i = y / kSide * kColumns + x / kSide;
    if (x >= kWidth || i >= kPatchCount) return kBackground;
    return kPatches[i].color == kDyed ? dye : kPatches[i].color;
  };
  return ImageIs(image, expected, kWideningError);
}

}  // namespace patchwork
