/*
 * Works out how an image lies in memory and copies client images into tightly packed rows.
 * ComputeLayout derives the element sizes, the row stride and the address of the first pixel from
 * the format, type and pixel-store values already in the span, so those must be set first.
 * PixUnpackImage then goes row by row, with UnpackBitRow for bitmaps and CopyPixelGroups for the
 * rest. The other functions check formats and types and compute sizes, and the layout code builds
 * on some of them.
 */
#include "soft/pixel/image.h"

#include "core/context.h"
#include "soft/pixel/color_layout.h"
#include "soft/pixel/convert.h"
#include "soft/pixel/elements.h"

namespace qm {
namespace {

constexpr uint64_t kMaxImageBytes = INT32_MAX;

// Maps each byte to its mirror image, for example 0x16 to 0x68.
constexpr auto kBitReverseTable = [] {
  std::array<uint8_t, 256> table{};
  for (unsigned byte = 0; byte < table.size(); ++byte)
    for (int bit = 0; bit < 8; ++bit) table[byte] |= ((byte >> bit) & 1) << (7 - bit);
  return table;
}();

uint64_t PackedRowBytes(uint32_t pixels, GLenum format, GLenum type) {
  // Part of a byte counts as a whole one, so 10 pixels take 2 bytes.
  if (type == GL_BITMAP) return (uint64_t{pixels} + 7) / 8;
  return uint64_t{pixels} * PixComponentsPerGroup(format, type) * PixBytesPerElement(type);
}

template <class Byte>
void ComputeLayout(SpanImage<Byte>& image) {
  const bool bitmap = image.type == GL_BITMAP;
  image.components = PixComponentsPerGroup(image.format, image.type);
  image.elementBytes = PixBytesPerElement(image.type);
  image.groupBytes = image.components * image.elementBytes;
  // Single bytes have no order to swap. CopyPixelGroups relies on this, because it treats any
  // swapped element that is not two bytes wide as four.
  image.swapBytes = image.swapBytes && image.elementBytes > 1;
  image.bitOffset = bitmap ? image.skipPixels & 7 : 0;

  const size_t padding = image.alignment - 1;
  // The alignment must be a power of two. Five GL_RGB byte pixels take 15 bytes, which an
  // alignment of 4 rounds up to 16.
  image.rowBytes = (PackedRowBytes(image.rowLength, image.format, image.type) + padding) & ~padding;

  // The skips of an empty or absent image can be anything, so the address is formed as an integer.
  const uintptr_t skippedBytes = bitmap ? image.skipPixels / 8 : image.skipPixels * image.groupBytes;
  const uintptr_t offset = static_cast<uintptr_t>(image.skipRows) * image.rowBytes + skippedBytes;
  image.row = reinterpret_cast<Byte*>(reinterpret_cast<uintptr_t>(image.pointer) + offset);
}

// Writes the leftmost pixel to the highest bit, whatever the source's bit order. With an offset of
// 3 and a width of 10, the first output byte joins five bits of in[0] to three of in[1], and the
// second takes its two pixels from in[1] alone.
void UnpackBitRow(const SpanImage<const uint8_t>& image, const uint8_t* in, int32_t width, uint8_t* out) {
  const auto fetch = [&](const uint8_t* byte) { return image.lsbFirst ? kBitReverseTable[*byte] : *byte; };
  const int offset = image.bitOffset;
  for (int32_t bitsLeft = width; bitsLeft > 0; bitsLeft -= 8, ++in) {
    unsigned byte = fetch(in) << offset;
    // The next byte is read only if this output byte needs pixels from it, so the last step does
    // not read past the row.
    if (offset > 0 && bitsLeft > 8 - offset) byte |= fetch(in + 1) >> (8 - offset);
    // Clears the bits after the last pixel: with 2 left, the low byte of the mask is 0xC0.
    if (bitsLeft < 8) byte &= 0xFF00u >> bitsLeft;
    *out++ = static_cast<uint8_t>(byte);
  }
}

}  // namespace

bool PixIsColorFormat(GLenum format) {
  // These two have a colour layout but are not accepted as image formats.
  return ColorLayoutOf(format).components > 0 && format != GL_INTENSITY && format != kFormatRedAlpha;
}

bool PixIsIndexFormat(GLenum format) { return format == GL_COLOR_INDEX || format == GL_STENCIL_INDEX; }

GLenum PixCheckType(GLenum format, GLenum type) {
  if (type >= GL_BYTE && type <= GL_FLOAT) return GL_NO_ERROR;
  if (type == GL_BITMAP) return PixIsIndexFormat(format) ? GL_NO_ERROR : GL_INVALID_ENUM;
  if (type < GL_UNSIGNED_BYTE_3_3_2_EXT || type > GL_UNSIGNED_INT_10_10_10_2_EXT) return GL_INVALID_ENUM;
  // The type itself is valid here, so a mismatch is a different error: GL_UNSIGNED_BYTE_3_3_2_EXT
  // has three components and cannot go with GL_RGBA.
  return PackedLayoutOf(type).components == ColorLayoutOf(format).components ? GL_NO_ERROR : GL_INVALID_OPERATION;
}

int PixComponentsPerGroup(GLenum format, GLenum type) {
  // A packed type holds the whole group in one element.
  if (type == GL_BITMAP || PackedLayoutOf(type).components > 0) return 1;
  return Max(ColorLayoutOf(format).components, 1);
}

int PixBytesPerElement(GLenum type) {
  switch (type) {
    case GL_BYTE:
    case GL_UNSIGNED_BYTE:
    case GL_BITMAP: return 1;
    case GL_SHORT:
    case GL_UNSIGNED_SHORT: return 2;
    case GL_INT:
    case GL_UNSIGNED_INT:
    case GL_FLOAT: return 4;
    default: return PackedLayoutOf(type).bytes;
  }
}

std::optional<size_t> PixImageSize(GLsizei width, GLsizei height, GLenum format, GLenum type) {
  if (width < 0 || height < 0) return std::nullopt;
  // Capping the row at one byte over the limit keeps the product within 64 bits, and a row that is
  // too wide still fails for any height above 0.
  const uint64_t bytes = Min(PackedRowBytes(width, format, type), kMaxImageBytes + 1) * height;
  if (bytes > kMaxImageBytes) return std::nullopt;
  return static_cast<size_t>(bytes);
}

void PixComputeSrcLayout(PixelSpan& span) {
  ComputeLayout(span.src);
  span.bufferUnits = true;
}

void PixComputeDstLayout(PixelSpan& span) {
  ComputeLayout(span.dst);
  span.bufferUnits = true;
}

void PixUnpackImage(const GLContext& ctx, GLsizei width, GLsizei height, GLsizei depth, GLenum format, GLenum type,
                    const void* source, void* destination) {
  if (width <= 0 || height <= 0 || depth <= 0) return;
  PixelSpan span;
  PixInitUnpackSpan(ctx, span, width, height, format, type, source, false);
  PixComputeSrcLayout(span);

  const auto& image = span.src;
  const size_t bytes = PackedRowBytes(width, format, type);
  // A bitmap has a single layer whatever the depth. The layers of other images follow one another
  // as further rows.
  const size_t rows = static_cast<size_t>(height) * (type == GL_BITMAP ? 1 : depth);
  for (size_t row = 0; row < rows; ++row) {
    const uint8_t* in = image.row + row * image.rowBytes;
    uint8_t* out = static_cast<uint8_t*>(destination) + row * bytes;
    if (type == GL_BITMAP)
      UnpackBitRow(image, in, width, out);
    else
      CopyPixelGroups(image, in, out, width);
  }
}

}  // namespace qm
