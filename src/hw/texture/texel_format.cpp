/*
 * Maps a GL internal format to the way its levels are kept in host memory and on the card.
 * TexelChooseFormat scans kChoices for the row whose range holds the format and returns a copy of
 * its TexelChoice, which joins a host record, a card format and one or two TexelFormat rows. Such
 * a row pairs a store routine with the fetch routines that read its result back, so both must
 * agree on the card texel. The tables are constants of static storage, so the pointers in a
 * returned choice stay valid.
 */
#include "hw/texture/texel_format.h"

#include "hw/texture/block_expand.h"
#include "hw/texture/compressed_formats.h"
#include "hw/texture/texel_access.h"
#include "soft/pixel/span.h"
#include "soft/texture/border_fetch.h"

namespace qm {
namespace {

// The card texel is the type that kConvert returns, so the bit count, the store and the fetches
// all follow from that one argument: a converter that returns 16 bits gives texelBits 16. kExpand
// has to take that same type. The width of a source texel cannot be deduced and is passed
// separately.
template <auto kConvert, size_t kSourceBytes, auto kExpand>
constexpr TexelFormat PlainRow() {
  using CardTexel = decltype(kConvert(nullptr));
  constexpr TexelReader kRead = TexelRead<CardTexel, kExpand>;
  return {sizeof(CardTexel) * 8, false, TexelStore<kConvert, kSourceBytes>, TexelFetch<kRead>, TexelFetchQuads<kRead>};
}

template <class Block>
Block TexelCopyBlock(const uint8_t* source) {
  return LoadUnaligned<Block>(source);
}

// The quotients find the block and the remainders find the texel in it, counted row by row. With
// blocks of 4 x 4, texel (6, 9) lies in block (1, 2) at index 2 + 4 * 1 = 6.
template <class Block, auto kExpand>
Texel TexelReadCompressed(const TexLevel& level, const TexInEffect&, uint32_t x, uint32_t y) {
  const auto block = LoadUnaligned<Block>(level.packed.At(x / kBlockSide, y / kBlockSide));
  return kExpand(block, x % kBlockSide + kBlockSide * (y % kBlockSide));
}

template <class Block, auto kExpand>
constexpr TexelFormat BlockRow() {
  constexpr TexelReader kRead = TexelReadCompressed<Block, kExpand>;
  // A block's bits are divided among its texels: 8 bytes over 16 texels give 4 bits, 16 bytes give
  // 8. LevelLayout picks its tile formula by this number.
  return {sizeof(Block) * 8 / (kBlockSide * kBlockSide), true, TexelStore<TexelCopyBlock<Block>, sizeof(Block)>,
          TexelFetch<kRead>, TexelFetchQuads<kRead>};
}

// Named for the source bytes and the card texel.
constexpr TexelFormat kLTo8 = PlainRow<TexelConvCopy8, 1, TexelExpandL>();
constexpr TexelFormat kLATo44 = PlainRow<TexelConvLA8To44, 2, TexelExpandLA44>();
constexpr TexelFormat kLATo8888 = PlainRow<TexelConvLA8To8888, 2, TexelExpandRGBA>();
constexpr TexelFormat kRGBTo1555 = PlainRow<TexelConvRGB8To1555, 3, TexelExpandRGBA1555>();
constexpr TexelFormat kRGBTo4444 = PlainRow<TexelConvRGB8To4444, 3, TexelExpandRGBA4444>();
constexpr TexelFormat kRGBTo8888 = PlainRow<TexelConvRGB8To8888, 3, TexelExpandRGBA>();
constexpr TexelFormat kRGBXTo1555 = PlainRow<TexelConvRGBX8To1555, 4, TexelExpandRGBA1555>();
constexpr TexelFormat kRGBXTo4444 = PlainRow<TexelConvRGBX8To4444, 4, TexelExpandRGBA4444>();
constexpr TexelFormat kRGBXTo8888 = PlainRow<TexelConvRGBX8To8888, 4, TexelExpandRGBA>();
constexpr TexelFormat kRGBATo1555 = PlainRow<TexelConvRGBA8To1555, 4, TexelExpandRGBA1555>();
constexpr TexelFormat kRGBATo4444 = PlainRow<TexelConvRGBA8To4444, 4, TexelExpandRGBA4444>();
constexpr TexelFormat kRGBATo8888 = PlainRow<TexelConvRGBA8To8888, 4, TexelExpandRGBA>();
// Stored byte for byte like kLTo8; only the expansion on reading differs.
constexpr TexelFormat kATo8 = PlainRow<TexelConvCopy8, 1, TexelExpandA8>();
// No internal format leads to these two: the chip has a texel for alpha alone.
[[maybe_unused]] constexpr TexelFormat kATo4444 = PlainRow<TexelConvA8To4444, 1, TexelExpandA4444>();
[[maybe_unused]] constexpr TexelFormat kATo8888 = PlainRow<TexelConvA8To8888, 1, TexelExpandA32>();
// Intensity is the red of an RGBA source.
constexpr TexelFormat kITo4444 = PlainRow<TexelConvI8To4444, 4, TexelExpandRGBA4444>();
constexpr TexelFormat kITo8888 = PlainRow<TexelConvI8To8888, 4, TexelExpandRGBA>();
// Written out in full because its reader is TexelReadIndex, not one that PlainRow builds from an
// expansion.
constexpr TexelFormat kIndexTo8 = {8, false, TexelStore<TexelConvCopy8, 1>, TexelFetch<TexelReadIndex>,
                                   TexelFetchQuads<TexelReadIndex>};
constexpr TexelFormat kDxt1Blocks = BlockRow<ColorBlock, TexelExpandDxt1>();
constexpr TexelFormat kDxt3Blocks = BlockRow<AlphaColorBlock, TexelExpandDxt3>();
// Shares its block type with kDxt3Blocks, so size and store are the same. Only the expansion tells
// them apart, and the wrong row would misread the blocks without any failure.
constexpr TexelFormat kDxt5Blocks = BlockRow<AlphaColorBlock, TexelExpandDxt5>();

constexpr TexInternalFormat kSysL8 = {{0, 0, 0, 0, 8, 0}, 1, GL_RED, SwTexFetchLuminanceBorder};
constexpr TexInternalFormat kSysL8A8 = {{0, 0, 0, 8, 8, 0}, 2, kFormatRedAlpha, SwTexFetchLumAlphaBorder};
// The sizes are not the host layout: this record names 4 bits for each component, yet a texel
// still takes two whole bytes.
constexpr TexInternalFormat kSysL4A4 = {{0, 0, 0, 4, 4, 0}, 2, kFormatRedAlpha, SwTexFetchLumAlphaBorder};
constexpr TexInternalFormat kSysRgba8 = {{8, 8, 8, 8, 0, 0}, 4, GL_RGBA, SwTexFetchRgbaBorder};
constexpr TexInternalFormat kSysRgba4 = {{4, 4, 4, 4, 0, 0}, 4, GL_RGBA, SwTexFetchRgbaBorder};
constexpr TexInternalFormat kSysRgb5A1 = {{5, 5, 5, 1, 0, 0}, 4, GL_RGBA, SwTexFetchRgbaBorder};
constexpr TexInternalFormat kSysA8 = {{0, 0, 0, 8, 0, 0}, 1, GL_ALPHA, SwTexFetchAlphaBorder};
constexpr TexInternalFormat kSysIndex8 = {{}, 1, GL_COLOR_INDEX, SwTexFetchIndexBorder};
// No internal format leads to these three: RGB and intensity take the RGBA records.
[[maybe_unused]] constexpr TexInternalFormat kSysL4 = {{0, 0, 0, 0, 4, 0}, 1, GL_RED, SwTexFetchLuminanceBorder};
[[maybe_unused]] constexpr TexInternalFormat kSysRgb8 = {{8, 8, 8, 0, 0, 0}, 3, GL_RGB, SwTexFetchRgbBorder};
[[maybe_unused]] constexpr TexInternalFormat kSysI8 = {{0, 0, 0, 0, 0, 8}, 1, GL_RED, SwTexFetchIntensityBorder};

using enum CardFormat;
// RGB borrows an RGBA host record, so it names its own border fetch in place of the record's. The
// first TexelFormat takes the four-byte texels of that record, the second takes three-byte RGB
// texels.
constexpr TexelChoice kRgb4 = {GL_RGB, &kSysRgba4, kArgb4444, &kRGBXTo4444, &kRGBTo4444, SwTexFetchRgbBorder};
constexpr TexelChoice kRgb5 = {GL_RGB, &kSysRgb5A1, kArgb1555, &kRGBXTo1555, &kRGBTo1555, SwTexFetchRgbBorder};
constexpr TexelChoice kRgb8 = {GL_RGB, &kSysRgba8, kArgb8888, &kRGBXTo8888, &kRGBTo8888, SwTexFetchRgbBorder};
constexpr TexelChoice kRgba4 = {GL_RGBA, &kSysRgba4, kArgb4444, &kRGBATo4444, &kRGBTo4444};
constexpr TexelChoice kRgb5A1 = {GL_RGBA, &kSysRgb5A1, kArgb1555, &kRGBATo1555, &kRGBTo1555};
constexpr TexelChoice kRgba8 = {GL_RGBA, &kSysRgba8, kArgb8888, &kRGBATo8888, &kRGBTo8888};
constexpr TexelChoice kL8 = {GL_LUMINANCE, &kSysL8, kLuminance8, &kLTo8};
constexpr TexelChoice kL4A4 = {GL_LUMINANCE_ALPHA, &kSysL4A4, kAlphaLuminance44, &kLATo44};
constexpr TexelChoice kL8A8 = {GL_LUMINANCE_ALPHA, &kSysL8A8, kArgb8888, &kLATo8888};
constexpr TexelChoice kA8 = {GL_ALPHA, &kSysA8, kAlpha8, &kATo8};
// The null stands for the absent three-byte row and is spelled out only to reach the border fetch
// behind it.
constexpr TexelChoice kI4 = {GL_INTENSITY, &kSysRgba4, kArgb4444, &kITo4444, nullptr, SwTexFetchIntensityBorder};
constexpr TexelChoice kI8 = {GL_INTENSITY, &kSysRgba8, kArgb8888, &kITo8888, nullptr, SwTexFetchIntensityBorder};
// The card format is left empty because a paletted stage takes it from the palette's color table.
constexpr TexelChoice kIndex8 = {GL_COLOR_INDEX, &kSysIndex8, {}, &kIndexTo8};
constexpr TexelChoice kRgbBlocks = {GL_RGB, &kSysRgba8, kBlockRgb, &kDxt1Blocks, nullptr, SwTexFetchRgbBorder};
constexpr TexelChoice kRgbaBlocks = {GL_RGBA, &kSysRgba8, kBlockRgba, &kDxt3Blocks};
constexpr TexelChoice kRgbaAlternateBlocks = {GL_RGBA, &kSysRgba8, kBlockRgbaAlternate, &kDxt3Blocks};
constexpr TexelChoice kLBlocks = {GL_LUMINANCE, &kSysL8, kBlockLuminance, &kDxt1Blocks};
constexpr TexelChoice kLABlocks = {GL_LUMINANCE_ALPHA, &kSysL8A8, kBlockLuminanceAlpha, &kDxt3Blocks};

struct ChoiceRow {
  GLenum first, last;  // a run of internal formats
  const TexelChoice* choice;
  // A row with a single choice ignores prefer32. The default reads `choice`, which therefore has
  // to be declared first.
  const TexelChoice* choice32 = choice;
};

// The ranges rely on the consecutive values of the GL enums: GL_RGB8 to GL_RGB16 also takes in
// GL_RGB10 and GL_RGB12. The plain numbers 1 to 4 are the component counts that GL accepts as
// internal formats.
constexpr ChoiceRow kChoices[] = {
    {3, 3, &kRgb5, &kRgb8},
    {GL_RGB, GL_RGB, &kRgb5, &kRgb8},
    {4, 4, &kRgba4, &kRgba8},
    {GL_RGBA, GL_RGBA, &kRgba4, &kRgba8},
    {GL_R3_G3_B2, GL_R3_G3_B2, &kRgb4},
    {GL_RGB4, GL_RGB4, &kRgb4},
    {GL_RGB5, GL_RGB5, &kRgb5},
    {GL_RGB8, GL_RGB16, &kRgb8},
    {GL_RGBA2, GL_RGBA4, &kRgba4},
    {GL_RGB5_A1, GL_RGB5_A1, &kRgb5A1},
    {GL_RGBA8, GL_RGBA16, &kRgba8},
    {1, 1, &kL8},
    {GL_LUMINANCE, GL_LUMINANCE, &kL8},
    {GL_LUMINANCE4, GL_LUMINANCE16, &kL8},
    {GL_COMPRESSED_LUMINANCE_ARB, GL_COMPRESSED_LUMINANCE_ARB, &kL8},
    {GL_LUMINANCE4_ALPHA4, GL_LUMINANCE4_ALPHA4, &kL4A4},
    {2, 2, &kL8A8},
    {GL_LUMINANCE_ALPHA, GL_LUMINANCE_ALPHA, &kL8A8},
    {GL_LUMINANCE6_ALPHA2, GL_LUMINANCE16_ALPHA16, &kL8A8},
    {GL_COMPRESSED_LUMINANCE_ALPHA_ARB, GL_COMPRESSED_LUMINANCE_ALPHA_ARB, &kL8A8},
    {GL_ALPHA, GL_ALPHA, &kA8},
    {GL_ALPHA4, GL_ALPHA16, &kA8},
    {GL_COMPRESSED_ALPHA_ARB, GL_COMPRESSED_ALPHA_ARB, &kA8},
    {GL_INTENSITY, GL_INTENSITY, &kI8},
    {GL_INTENSITY4, GL_INTENSITY4, &kI4},
    {GL_INTENSITY8, GL_INTENSITY16, &kI8},
    {GL_COMPRESSED_INTENSITY_ARB, GL_COMPRESSED_INTENSITY_ARB, &kI8},
    {GL_COLOR_INDEX1_EXT, GL_COLOR_INDEX16_EXT, &kIndex8},
    {kS3tcRgb, kS3tcRgb4, &kRgbBlocks},
    {GL_COMPRESSED_RGB_S3TC_DXT1_EXT, GL_COMPRESSED_RGB_S3TC_DXT1_EXT, &kRgbBlocks},
    {GL_COMPRESSED_RGB_ARB, GL_COMPRESSED_RGB_ARB, &kRgbBlocks},
    {kS3tcRgba, kS3tcRgba, &kRgbaBlocks},
    {kS3tcRgba8, kS3tcRgba8, &kRgbaBlocks},
    {GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, &kRgbaBlocks},
    {GL_COMPRESSED_RGBA_ARB, GL_COMPRESSED_RGBA_ARB, &kRgbaBlocks},
    {kS3tcRgbaAlternate, kS3tcRgbaAlternate, &kRgbaAlternateBlocks},
    {kS3tcLuminance, kS3tcLuminance, &kLBlocks},
    {kS3tcLuminance4, kS3tcLuminance4, &kLBlocks},
    {kS3tcLuminanceAlpha, kS3tcLuminanceAlpha, &kLABlocks},
    {kS3tcLuminanceAlpha8, kS3tcLuminanceAlpha8, &kLABlocks},
};

}  // namespace

std::optional<TexelChoice> TexelChooseFormat(GLenum internalFormat, bool prefer32) {
  for (const ChoiceRow& row : kChoices) {
    // Both ends of a range belong to it, and the first match wins. GL_RGB gives kRgb5, or kRgb8
    // with prefer32, while GL_RGB5 gives kRgb5 either way.
    if (internalFormat >= row.first && internalFormat <= row.last) return prefer32 ? *row.choice32 : *row.choice;
  }
  return std::nullopt;
}

// Differs from kRgbaBlocks only in the TexelFormat. The table maps the DXT5 internal format to
// DXT3 blocks, so a level that keeps DXT5 data must get its choice here.
TexelChoice TexelChooseDxt5() { return {GL_RGBA, &kSysRgba8, kBlockRgba, &kDxt5Blocks}; }

}  // namespace qm
