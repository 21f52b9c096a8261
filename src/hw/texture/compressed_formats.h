// The compressed internal formats, and the size of an image made of their blocks.
#pragma once

#include <array>
#include <cstdint>

#include "api/gl_enums.h"
#include "api/gl_types.h"
#include "hw/dxt/block_format.h"

namespace qm {

// The formats of GL_KORVANE_s3tc. The first five are also client formats, for images that are compressed already. The
// last two are known to the format choice, but no command accepts them.
inline constexpr GLenum kS3tcRgb = 0x83A0;
inline constexpr GLenum kS3tcRgb4 = 0x83A1;
inline constexpr GLenum kS3tcRgba = 0x83A2;
inline constexpr GLenum kS3tcLuminance = 0x83A3;
inline constexpr GLenum kS3tcLuminanceAlpha = 0x83A4;
inline constexpr GLenum kS3tcRgbaAlternate = 0x83A5;
inline constexpr GLenum kS3tcRgba8 = 0x83A6;
inline constexpr GLenum kS3tcLuminance4 = 0x83A7;
inline constexpr GLenum kS3tcLuminanceAlpha8 = 0x83A8;

constexpr bool IsS3tcClientFormat(GLenum format) { return format >= kS3tcRgb && format <= kS3tcLuminanceAlpha; }
constexpr bool IsS3tcInternalFormat(GLenum format) { return format >= kS3tcRgb && format <= kS3tcRgba8; }

constexpr bool IsDxtFormat(GLenum format) {
  return format >= GL_COMPRESSED_RGB_S3TC_DXT1_EXT && format <= GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
}

constexpr bool IsGenericCompressedFormat(GLenum format) {
  return format >= GL_COMPRESSED_ALPHA_ARB && format <= GL_COMPRESSED_RGBA_ARB;
}

// The bytes of a block of 4 x 4 texels; 0 for a format that names no kind of block.
constexpr uint32_t BlockBytesOf(GLenum format) {
  switch (format) {
    case kS3tcRgb:
    case kS3tcRgb4:
    case kS3tcLuminance:
    case kS3tcLuminance4:
    case GL_COMPRESSED_RGB_S3TC_DXT1_EXT:
    case GL_COMPRESSED_RGBA_S3TC_DXT1_EXT: return sizeof(ColorBlock);
    case kS3tcRgba:
    case kS3tcLuminanceAlpha:
    case kS3tcRgbaAlternate:
    case kS3tcRgba8:
    case kS3tcLuminanceAlpha8:
    case GL_COMPRESSED_RGBA_S3TC_DXT3_EXT:
    case GL_COMPRESSED_RGBA_S3TC_DXT5_EXT: return sizeof(AlphaColorBlock);
    default: return 0;
  }
}

constexpr bool TexIsCompressedFormat(GLenum format) {
  return BlockBytesOf(format) != 0 || IsGenericCompressedFormat(format);
}

// For sizes that are not negative.
constexpr int64_t CompressedImageSize(GLenum format, int64_t width, int64_t height) {
  return BlocksAlong(width) * BlocksAlong(height) * BlockBytesOf(format);
}

// DXT1 with alpha is taken as DXT1 without.
constexpr GLenum WithoutDxt1Alpha(GLenum format) {
  return format == GL_COMPRESSED_RGBA_S3TC_DXT1_EXT ? GL_COMPRESSED_RGB_S3TC_DXT1_EXT : format;
}

// The answer to GL_COMPRESSED_TEXTURE_FORMATS_ARB.
constexpr std::array<GLenum, 3> TexHwGetCompressedFormats() {
  return {GL_COMPRESSED_RGB_S3TC_DXT1_EXT, GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, GL_COMPRESSED_RGBA_S3TC_DXT3_EXT};
}

}  // namespace qm
