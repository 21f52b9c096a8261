// Reading a level back, as texels or as compressed blocks.
#include <cstring>

#include "hw/texture/compressed_formats.h"
#include "hw/texture/image_load.h"
#include "hw/texture/texel_format.h"
#include "soft/pixel/convert.h"

namespace qm {
namespace {

// Lives on the stack of TexHwReadImage, and the span points to it during one conversion. `nextRow`
// counts from the level's corner, border included.
struct ReadBack {
  const TexLevel& level;
  const TexInEffect& texture;
  TexelFetchProc fetch;
  int32_t nextRow;
};

// The span step that produces the next row of the level in the span's source format.
void TexelConvSpecial(GLContext&, const PixelSpan& span, const void*, void* row) {
  auto& read = *static_cast<ReadBack*>(span.textureWriterContext);
  // The fetch functions count from inside the border, so with a border of 1 the corner, row 0 and
  // column 0, is fetched as (-1, -1).
  const int32_t border = read.level.border;
  auto* out = static_cast<uint8_t*>(row);
  for (int32_t column = 0; column < span.width; ++column, out += span.src.groupBytes) {
    const Texel texel = read.fetch(read.level, read.texture, read.nextRow - border, column - border);
    switch (span.src.format) {
      case GL_RED: out[0] = texel.r; break;
      case GL_ALPHA: out[0] = texel.a; break;
      case kFormatRedAlpha:
        out[0] = texel.r;
        out[1] = texel.a;
        break;
      // A Texel lies in memory as r, g, b, a, so its first bytes are already the group.
      default: std::memcpy(out, &texel, span.src.groupBytes);
    }
  }
  // The step is not told its row, so it must run exactly once for each row, in order.
  ++read.nextRow;
}

}  // namespace

void TexHwReadImage(GLContext& ctx, PixelSpan& span, const TexInEffect& texture, const TexLevel& level,
                    int32_t firstRow) {
  const bool indexed = level.baseFormat == GL_COLOR_INDEX;
  // Reading an index goes through `paletteObject` without a test, so an indexed level that has no
  // palette must get the empty fetch instead.
  ReadBack read{level, texture, indexed && !texture.paletteObject ? TexelFetchEmpty : level.swFetch, firstRow};
  // The source pointer can be null because TexelConvSpecial makes each row itself.
  span.src.SetPacked(indexed ? GL_RGBA : level.sysFormat->format, GL_UNSIGNED_BYTE, nullptr, level.width);
  span.textureWriterContext = &read;
  PixComputeSrcLayout(span);
  PixComputeDstLayout(span);
  static_cast<void>(PixConvertImage(ctx, span, true, TexelConvSpecial));
  // `read` ends with this function, but the span belongs to the caller and must not keep its
  // address.
  span.textureWriterContext = nullptr;
}

uint32_t TexGetCompressedImage(const TexLevel& level, void* destination) {
  if (!IsCompressed(level)) return 0;
  const auto size = static_cast<uint32_t>(CompressedImageSize(level.internalFormat, level.width, level.height));
  if (!destination) return size;

  auto* out = static_cast<uint8_t*>(destination);
  // No memory was given to a proxy's level, so its image is all zeros.
  if (!level.packed.bytes) std::memset(out, 0, size);  // a proxy
  const uint32_t blockBytes = BlockBytesOf(level.internalFormat);
  for (uint32_t y = 0; y < level.packed.rows; ++y) {
    for (uint32_t x = 0; x < level.packed.columns; ++x, out += blockBytes) {
      // Blocks are not stored in row order, so each is looked up by itself. Copies that only fill
      // the placed size are left out.
      std::memcpy(out, level.packed.At(x, y), blockBytes);
    }
  }
  return size;
}

}  // namespace qm
